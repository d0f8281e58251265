#pragma once

// Routing events of the scene router (YvSystem::sendEvent). Values are fixed; 0 and 7 are not events and
// are ignored.
enum YvEvent : int {
    EventLoading = 1,     // tear down the battle, then the loading scene (with the event's argument)
    EventChooseHero = 2,  // the hero-choice scene
    EventMainMap = 3,     // tear down the battle, then the main map
    EventMainMenu = 4,    // the main menu
    EventStartGame = 5,   // a battle built from an empty level record
    EventEquip = 6,       // the equipment screen as a scene of its own
    EventRestart = 8,     // the same level again, with the same heroes and trial flag
};
