#pragma once
// The places of the game that ask for an interstitial.
enum class ShowAdsMenu { MainMenu = 0, Map = 1, WorldSelect = 2, Gameplay = 3, Win = 4, Lose = 5, UpLevel = 6, Pause = 7, FreeCoin = 8 };
