// How finely each side keeps last-write times. A FAT drive (a USB stick) keeps them in 2-second
// steps and in local time: a file copied onto it reads up to 2 seconds off its source, and every
// file on it reads an hour off after a change of daylight-saving time. Neither is an edit.
#include "engine/DiffEngine.h"

#include "fs/Volume.h"

#include <algorithm>

namespace {

constexpr int64_t FAT_STEP = 2;
constexpr int64_t HOUR = 3600;

int64_t Apart(int64_t a, int64_t b) {
    return a > b ? a - b : b - a;
}

} // namespace

// Index 0 is the left side and 1 the right. The remembered serials are searched here, so
// TakeTimePreferences has to run first for them to count. A side whose volume can't be queried
// gets serial 0 and exact times.
void DiffEngine::PrepareTimeSteps() {
    hourIgnored = 0;
    const wchar_t* roots[2] = {leftRoot, rightRoot};
    for (int side = 0; side < 2; ++side) {
        DriveInfo volume = ClearedDrive(FOLDER_LETTER);
        const bool known = roots[side][0] && QueryVolumeOf(roots[side], volume);
        sideSerial[side] = known ? volume.serialNumber : 0;
        twoSecondSide[side] =
            known && (KeepsTwoSecondTimes(volume) ||
                      (sideSerial[side] != 0 && std::find(twoSecondVolumes.begin(), twoSecondVolumes.end(),
                                                          sideSerial[side]) != twoSecondVolumes.end()));
    }
}

// One coarse side is enough to widen the step, since a comparison takes a time from each side. A
// larger timeTolerance still wins.
int64_t DiffEngine::TimeStep() const {
    const int64_t sides = twoSecondSide[0] || twoSecondSide[1] ? FAT_STEP : 0;
    return std::max(timeTolerance, sides);
}

bool DiffEngine::SameTime(int64_t a, int64_t b) const {
    return Apart(a, b) <= TimeStep();
}

// Works in either direction, with the same slack as SameTime: at a step of 2, times 3601 seconds
// apart match (1 off the hour), times 3597 apart do not (3 off).
bool DiffEngine::HourApart(int64_t a, int64_t b) const {
    return Apart(Apart(a, b), HOUR) <= TimeStep();
}

bool DiffEngine::IgnoresHour() const {
    return ignoreHour || twoSecondSide[0] || twoSecondSide[1];
}

// Learns from a time read back after it was set: wanted 101 and held 102 marks the side as coarse.
// A gap above 2 seconds is not taken as rounding.
void DiffEngine::LearnTimeStep(bool left, int64_t wanted, int64_t held) {
    const int side = left ? 0 : 1;
    if (held == wanted || Apart(held, wanted) > FAT_STEP || twoSecondSide[side])
        return;
    // Set before the serial is looked at, so a volume without one still counts as coarse until the
    // next PrepareTimeSteps; it just isn't remembered.
    twoSecondSide[side] = true;
    const uint32_t serial = sideSerial[side];
    if (serial != 0 &&
        std::find(twoSecondVolumes.begin(), twoSecondVolumes.end(), serial) == twoSecondVolumes.end())
        twoSecondVolumes.push_back(serial);
}

std::wstring DiffEngine::TimeNotice() const {
    std::wstring notice;
    if (twoSecondSide[0] || twoSecondSide[1]) {
        notice = L"Times within 2 seconds count as equal: ";
        if (twoSecondSide[0] && twoSecondSide[1])
            notice += L"both sides store times in 2-second steps.";
        else
            notice += twoSecondSide[0] ? L"the left side stores times in 2-second steps."
                                       : L"the right side stores times in 2-second steps.";
    }
    if (hourIgnored > 0) {
        if (!notice.empty())
            notice += L" ";
        const bool one = hourIgnored == 1;
        notice += std::to_wstring(hourIgnored) + (one ? L" file whose time is" : L" files whose times are") +
                  L" exactly one hour off (a change of daylight-saving time) " +
                  (one ? L"counts" : L"count") + L" as unchanged.";
    }
    return notice;
}

// Replaces the list, so serials learned since are lost unless KeepLearnedTimeSteps has stored
// them.
void DiffEngine::TakeTimePreferences(const UserPreferences& preferences) {
    ignoreHour = preferences.ignoreHour;
    twoSecondVolumes = preferences.twoSecondVolumes;
}

bool DiffEngine::KeepLearnedTimeSteps(UserPreferences& preferences) const {
    bool added = false;
    // The call stands left of the || so that every serial is passed on; the other way round, the
    // first one added would short-circuit the rest.
    for (uint32_t serial : twoSecondVolumes)
        added = RememberTwoSecondVolume(preferences, serial) || added;
    return added;
}
