#pragma once
// Rows of LanguageData that the code asks for by name (older rows are asked for
// by their number where they are used). "{0}" and "{1}" in a text are filled in.
namespace tavrin {

enum LanguageId : int {
    kNoThanksText = 79,          // the revive offer's "no thanks"
    kNeedText = 80,              // the daibi shop: what is missing
    kTownText = 81,              // results: back to the town
    kBuildText = 82,             // results: go building
    kTownScoreText = 83,         // the town's score caption
    kGetReadyText = 84,          // the overlay before running again
    kDailyMissionText = 85,      // the mission panel's title
    kGoText = 86,                // the mission panel's button
    kSplashTaglineText = 87,     // under the title of the splash picture
    kLoadingTownText = 88,       // the loading bar, on the way to the town
    kLoadingRunText = 89,        // the loading bar, on the way to the first run
    kStoreTitleText = 90,        // the desktop sandbox store ...
    kStoreNoticeText = 91,
    kStoreBuyText = 92,          // "Buy {0}?"
    kConfirmText = 93,
    kCancelText = 94,
    kStoreItemText = 95,         // "{0} for {1}": pay item and price
    kHouseAdvertText = 96,       // the desktop house adverts ...
    kHouseAdvertTitleText = 97,
    kHouseAdvertBodyText = 98,
    kCloseInText = 99,           // "You can close this in {0}"
    kCloseText = 100,
    kHouseVideoText = 101,
    kHouseVideoTitleText = 102,
    kRewardEarnedText = 103,
    kRewardInText = 104,         // "Reward in {0} s ..."
};

} // namespace tavrin
