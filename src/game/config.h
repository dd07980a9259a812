#pragma once

// Settings of the build: identifiers and link targets live here and nowhere else.
namespace lumidor::config {

/// The content area, in points: landscape, letterboxed into the window.
inline constexpr float kContentWidth = 480;
inline constexpr float kContentHeight = 320;

inline constexpr const char* kGameName = "Lumidor";
/// The name of the preferences folder and of the installed files.
inline constexpr const char* kAppId = "lumidor";
inline constexpr const char* kBannerTitle = "Lumidor \xE2\x80\x94 play more levels!";
inline constexpr const char* kAdProvider = "admob";
inline constexpr const char* kAdUnitId = "lumidor-house-banner";
/// Off on a desktop, where the strip would hide the top of the levels; `--banners` turns it on.
inline constexpr bool kBannersEnabled = false;
inline constexpr const char* kLeaderboardProvider = "google";
inline constexpr const char* kLeaderboardId = "lumidor.world1.score";
inline constexpr const char* kSocialPageUrl = "https://lumidor.example.org/community";
inline constexpr const char* kVideoUrl = "https://lumidor.example.org/trailer";
inline constexpr const char* kStorePageUrl = "https://lumidor.example.org/get";

}  // namespace lumidor::config
