#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The money balance. One shared holder (Instance) lives for the whole run;
// extra holders placed in a scene only show the stored balance on their own
// label. Every change is written to the store and saved before the call
// returns, so money earned is never lost to a crash.
class EconomyManager : public eng::Behaviour {
  ENG_COMPONENT(EconomyManager)

 public:
  static inline eng::Ref<EconomyManager> Instance;

  // Set by the scene, or found by the name "MoneyText" (AssignMoneyText).
  eng::Ref<eng::Text> moneyText;
  int32_t currentMoney = 0;

  void Awake() override;
  void Start() override;

  void IncreaseMoney(int money);
  void BuySkin(int cost);
  void ResetMoney();
  int GetCurrentMoney() const { return currentMoney; }
  void UpdateMoney();
  void AssignMoneyText();
};
