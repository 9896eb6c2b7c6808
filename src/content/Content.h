// Registers what an engine would load from scene and asset files: object templates and scenes.
#pragma once

// Safe to call more than once.
void RegisterContent();
