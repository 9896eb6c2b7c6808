/*
 * Adds up the heights of the pictures, skipping missing ones: two of 1280 give 2560, and with the
 * extra 400 the content is 2960 high.
 */
#include "map/UIScrollContent.h"

#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

void UIScrollContent::Start() {
    float height = 0;
    for (const auto& image : images)
        if (image)
            if (const auto* rect = image->gameObject->GetComponent<RectTransform>()) height += rect->height;
    if (auto* rect = gameObject->GetComponent<RectTransform>()) {
        rect->width = 720;
        rect->height = height + 400;
    }
}
