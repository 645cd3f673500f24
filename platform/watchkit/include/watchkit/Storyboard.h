#pragma once
// The watch app's interface description: a scene for each interface
// controller class (its objects, laid out, with the controller's outlets and
// actions connected), the row types of its tables, and which scene is the
// app's first, its glance and the notification scene of each category.
// The extension registers it once at start.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "watchkit/InterfaceObjects.h"

namespace watchkit {

class InterfaceController;

class Storyboard {
public:
    // Builds the scene's objects into root and connects them to the controller.
    using SceneBuilder = std::function<void(InterfaceController& controller, InterfaceGroup& root)>;
    // Builds a row's objects into its group and connects them to the row controller.
    using RowBuilder = std::function<void(ns::Object& rowController, InterfaceGroup& row)>;

    // name: the scene's identifier, which is also its controller's class name.
    static void addScene(const std::string& name, SceneBuilder builder);
    static void addRowType(const std::string& rowType, const std::string& className, RowBuilder builder);
    static void setMainScene(const std::string& name);
    static void setGlanceScene(const std::string& name);
    // An empty category: the scene of every other notice.
    static void setNotificationScene(const std::string& category, const std::string& name);
    // The actions a category's notices offer (as the phone program registered them).
    struct Action {
        std::string identifier;
        std::string title;
    };
    static void setNotificationActions(const std::string& category, std::vector<Action> actions);
    static std::vector<Action> notificationActions(const std::string& category);
    static void clear();

    static const std::string& mainScene();
    static const std::string& glanceScene();
    static std::string notificationScene(const std::string& category);
    static bool hasScene(const std::string& name);

    // A new controller of the scene (created, its objects built and
    // connected, then its init run); null for an unknown scene.
    static std::shared_ptr<InterfaceController> instantiate(const std::string& name);
    // Called by the controller's init: builds its scene into root.
    static void build(InterfaceController& controller, InterfaceGroup& root);

    struct Row {
        std::shared_ptr<ns::Object> controller;
        InterfaceGroupPtr group;
    };
    static Row instantiateRow(const std::string& rowType);
};

}  // namespace watchkit
