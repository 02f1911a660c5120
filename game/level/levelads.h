#pragma once
#include <functional>
#include <string>

// The advertisement points the level scene uses, and the one way it asks for
// them. Requests go to the ad front-end (ADManager::ShowAD, never
// restricted); a callback runs only when a rewarded video was watched to the
// end, and never when the ad is refused.
namespace LevelAds {

enum class Point { StartAD, WinAD, LoseAD, DoubleAwardVideo, PopInGameAD, BackAD, AddBazookaVideo, AddGrenadeVideo, AddBulletVideo };
const char* Name(Point p);

void Show(Point point, std::function<void()> callback = {});
// How many rewards of that point's videos have been paid in this run: the
// scene hides an offer once it has paid.
int RewardsPaid(Point point);
// A short floating message.
void Toast(const std::string& text);

// Tests replace the front-end to see requests and play the reward.
using ShowHook = std::function<void(Point, std::function<void()>)>;
using ToastHook = std::function<void(const std::string&)>;
void SetHooksForTesting(ShowHook show, ToastHook toast);
void ClearHooksForTesting();

}  // namespace LevelAds
