#pragma once

namespace testsupport {

// Puts the process back into the state a fresh test program starts in: the game's singletons (scene
// router, battle, level, bullets, effects, sound, sign-in) destroyed; the scene runner ended; the
// dispatcher, focus navigator, key bindings, action runner, scheduler, audio player, state providers and
// automation hooks emptied; the settings store, the search and writable paths, the log sink and the
// clock back to their defaults; the layout, armature, sprite-frame, texture, program and glyph caches
// emptied; and the release pool drained.
//
// The test program runs it before every test (a listener installed by main), so that no test sees what
// an earlier one left behind, whatever the order; a fixture whose set-up needs a clean slate before it
// takes a live-object baseline may call it too.
void restProcess();

}  // namespace testsupport
