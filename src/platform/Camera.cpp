/*
 * Converts between pixels and world units around the camera's position; the two methods undo each
 * other in x and y, and z becomes 0.
 */
#include "platform/Camera.h"

#include "platform/SceneObject.h"

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Vec3 c = gameObject->position();
    const float ppu = pixelsPerUnit();
    // At 720 x 1280 and a half height of 5, ppu is 128, so pixel x 720 lies 2.8125 units right of
    // the camera.
    return {c.x + (s.x - pixelWidth * 0.5f) / ppu, c.y + (s.y - pixelHeight * 0.5f) / ppu, 0.0f};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    const Vec3 c = gameObject->position();
    const float ppu = pixelsPerUnit();
    return {(w.x - c.x) * ppu + pixelWidth * 0.5f, (w.y - c.y) * ppu + pixelHeight * 0.5f, 0.0f};
}
