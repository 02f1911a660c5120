/*
 * Shows a floating message: Toast instantiates the template and Init writes the text, then Start
 * fixes the path and Update moves the panel along it until the curve ends. Start reads the height
 * the template gave the panel, so the rise is relative to that place.
 */
#include "game/ads/commontoast.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/resources.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/ads/adresources.h"

void CommonToast::Toast(const std::string& s) {
  RegisterAdResources();
  eng::Prefab prefab = eng::Resources::LoadTemplate("Toast");
  if (!prefab) {
    eng::Debug::LogError("Toast: the \"Toast\" template is missing; message not shown: " + s);
    return;
  }
  eng::GameObject* go = eng::Instantiate(prefab);
  if (!go) return;
  if (auto* toast = go->GetComponentInChildren<CommonToast>()) toast->Init(s);
}

void CommonToast::Init(const std::string& tip) {
  if (!text) text = GetComponentInChildren<eng::Text>(true);
  if (text) text->SetText(tip);
}

// UI objects are measured by anchored position, plain ones by world position; SetHeight makes the
// same choice, and the two must agree.
float CommonToast::Height() const {
  if (auto* rt = dynamic_cast<eng::RectTransform*>(transform())) return rt->anchoredPosition().y;
  return transform()->position().y;
}

void CommonToast::SetHeight(float y) {
  if (auto* rt = dynamic_cast<eng::RectTransform*>(transform())) {
    rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    return;
  }
  eng::Vector3 p = transform()->position();
  transform()->SetPosition({p.x, y, p.z});
}

void CommonToast::Start() {
  lengh = graph.length();
  originY = Height();
  endY = originY + moveDis;
}

void CommonToast::Update() {
  age += eng::Time::deltaTime;
  if (age >= lengh) {
    // The whole instance goes: the canvas above this object.
    eng::Transform* parent = transform()->parent();
    eng::Destroy(parent ? parent->gameObject() : gameObject());
    // Stops further updates should the destruction not take effect at once.
    SetEnabled(false);
    return;
  }
  // With the default curve and a start of -120, age 0.175 gives 0.275 of the 600 rise, so y is 45.
  SetHeight(originY + (endY - originY) * std::clamp(graph.Evaluate(age), 0.0f, 1.0f));
}

ENG_REGISTER(Game, "", CommonToast, eng::Behaviour) {
  t.Field("moveDis", &CommonToast::moveDis)
      .Field("lengh", &CommonToast::lengh)
      .Field("age", &CommonToast::age)
      .Field("originY", &CommonToast::originY)
      .Field("endY", &CommonToast::endY);
}
