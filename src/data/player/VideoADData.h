#pragma once
// One daily video-ad slot. The player record makes five of them in memory; they are not saved.
#include <string>

enum class VideoADPosition { RightTopBar, LevelInfo, Life, GameWin, Gift };

class VideoADData {
public:
    VideoADData() = default;
    VideoADData(VideoADPosition position, int recycleSeconds, std::string lastWatch, int timesPerDay)
        : adPosition(position), totalTimesOneDay(timesPerDay), recycleTIme(recycleSeconds),
          lastWatchTime(std::move(lastWatch)) {}

    VideoADPosition adPosition = VideoADPosition::RightTopBar;
    int totalTimesOneDay = 0;
    int recycleTIme = 0;  // seconds between two views
    std::string lastWatchTime;
    int playTimesToday = 0;
};
