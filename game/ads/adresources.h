#pragma once

// Registers the ad screens' templates when they are not registered yet:
//   "Toast"                        a canvas with a floating message (CommonToast)
//   "CrazyBoxDemo/CrazyBoxCanvas"  the reward-box overlay (CrazyBoxManager, CrazyBox)
// Safe to call any number of times; content may register its own versions first.
void RegisterAdResources();
