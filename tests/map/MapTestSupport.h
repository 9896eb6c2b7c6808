// Shared by the popup, transition and menu tests: a data folder of the test's own, so preferences
// start empty, and taps aimed at a UI element's place on the headless screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/headless/ScriptedInput.h"

class FreshDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Files::PersistentDataPath();
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tapfall-map-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        Files::SetDataDir(dir_.string());
        Prefs::Reload();
    }
    void TearDown() override {
        Files::SetDataDir(previous_);
        Prefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string previous_;
    std::filesystem::path dir_;
};

// The centre of an element in headless screen pixels (720 x 1280, origin bottom-left).
inline Vec3 ScreenCentre(const SceneObject* obj) {
    const Rect r = CanvasRectOf(obj);
    const Canvas* canvas = CanvasOf(obj);
    return canvas ? canvas->CanvasToScreen({r.x, r.y, 0}, 720, 1280) : Vec3{r.x, r.y, 0};
}

inline void TapOn(ScriptedInput& input, const SceneObject* obj) { input.Tap(ScreenCentre(obj)); }
