/*
 * Puts up a notice that removes itself: Show creates it from the template, Start fills in its
 * line, and HideLater destroys it after the wait.
 */
#include "progress/SaveNotice.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

void SaveNotice::Start() {
    if (line) line->text = kText;
    StartRoutine(HideLater());
}

Routine SaveNotice::HideLater() {
    co_await WaitSeconds(kShownSeconds);
    world().Destroy(gameObject);
}

void SaveNotice::Show() {
    World* world = World::Current();
    if (!world) return;
    // The search goes by name, so a second notice is held back only while the first bears
    // kShownName.
    if (world->Find(kShownName)) return;
    const ObjectTemplate* tmpl = Resources::Template(kTemplate);
    if (!tmpl) {
        Log::Debug(std::string(kText) + " (no notice to show it on)");
        return;
    }
    SceneObject* o = world->Instantiate(*tmpl);
    o->SetActive(true);
    // Over a scene change that comes while it is up.
    world->DontDestroyOnLoad(o);
}
