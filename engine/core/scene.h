#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// Owns its objects; unloading the scene destroys them.
class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // In creation order; entries are null for objects removed this frame.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Engine internals.
  void Adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> Release(GameObject* obj);
  void SetLoaded(bool on) { loaded_ = on; }
  void Compact();

 private:
  int buildIndex_;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool holes_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  // Scenes by build index (0 menu, 1 level); the builder fills the new scene.
  static void RegisterScene(int buildIndex, std::string name, Builder builder);
  static void ClearRegisteredScenes();
  static int sceneCountInBuildSettings();
  // Replaces the active scene at the end of the frame.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  // Loads at once (start-up, tests).
  static void LoadSceneNow(int buildIndex);
  static Scene* GetActiveScene();
  static Scene* persistentScene();
};

}  // namespace eng
