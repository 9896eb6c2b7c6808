// Registers what an engine would load from scene and asset files: object templates and scenes.
#pragma once

// Everything below, once; safe to call more than once.
void RegisterContent();

// The parts, each in its own file.
void RegisterTemplates();      // a template at every resource path the game loads
void RegisterMenuScenes();     // the title menu and the map
void RegisterLevelScene();     // the level screen and its popups
void RegisterMapScreen();      // the map's popups: level start, lives, coin shop
void RegisterResultPopups();   // the win and lose popups of a level
void RegisterGalleryScene();   // every template laid out for review, a page at a time
int SetGalleryPage(int page);  // from 0; the next gallery scene shows it. Hands back the last one
int GalleryPages();
void RegisterSounds();  // the synthesised clips, the music and the audio objects' templates
