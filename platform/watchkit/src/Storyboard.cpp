/*
 * Keeps a process-wide registry of watch scenes, table row types and notification routes, and
 * turns registered names into live controllers and filled groups. Registration calls write to one
 * shared description and lookups read it, so a scene must be registered before it can be
 * instantiated or built. A scene name doubles as a class name: instantiate creates the class of
 * that name, and build later finds the builder through the controller's className. Once a builder
 * has filled the root group, the tables in it are wired to report taps to the controller.
 */
#include "watchkit/Storyboard.h"

#include <cstdio>
#include <map>

#include "ns/Log.h"
#include "watchkit/InterfaceController.h"

namespace watchkit {

namespace storyboard_detail {

struct RowType {
    std::string className;
    Storyboard::RowBuilder builder;
};

struct Description {
    std::map<std::string, Storyboard::SceneBuilder> scenes;
    std::map<std::string, RowType> rows;
    std::map<std::string, std::string> notices;
    std::map<std::string, std::vector<Storyboard::Action>> actions;
    std::string main;
    std::string glance;
};

// The static is constructed on the first call, so registrations that run during static
// initialization already find it ready.
Description& description() {
    static Description d;
    return d;
}

// Every table of the scene tells its controller of a tapped row.
void connectTables(InterfaceGroup& group, const std::weak_ptr<InterfaceController>& controller) {
    for (const auto& child : group.children()) {
        if (auto table = std::dynamic_pointer_cast<InterfaceTable>(child)) {
            // The handler lives in a table of the controller's own tree, so a strong capture could
            // keep the controller alive through itself. A tap after the controller is gone does
            // nothing.
            table->setSelectionHandler([controller](InterfaceTable& t, long row) {
                if (auto c = controller.lock()) c->tableDidSelectRowAtIndex(t, row);
            });
        } else if (auto g = std::dynamic_pointer_cast<InterfaceGroup>(child)) {
            // Descends into nested groups, so a table at any depth is wired; other children are
            // skipped.
            connectTables(*g, controller);
        }
    }
}

}  // namespace storyboard_detail

void Storyboard::addScene(const std::string& name, SceneBuilder builder) {
    storyboard_detail::description().scenes[name] = std::move(builder);
}

void Storyboard::addRowType(const std::string& rowType, const std::string& className, RowBuilder builder) {
    storyboard_detail::description().rows[rowType] = {className, std::move(builder)};
}

void Storyboard::setMainScene(const std::string& name) { storyboard_detail::description().main = name; }
void Storyboard::setGlanceScene(const std::string& name) { storyboard_detail::description().glance = name; }

void Storyboard::setNotificationScene(const std::string& category, const std::string& name) {
    storyboard_detail::description().notices[category] = name;
}

void Storyboard::setNotificationActions(const std::string& category, std::vector<Action> actions) {
    storyboard_detail::description().actions[category] = std::move(actions);
}

std::vector<Storyboard::Action> Storyboard::notificationActions(const std::string& category) {
    const auto& a = storyboard_detail::description().actions;
    auto it = a.find(category);
    return it == a.end() ? std::vector<Action>{} : it->second;
}

// Assigns in place: references handed out by mainScene() and glanceScene() stay valid but then
// read as empty strings.
void Storyboard::clear() { storyboard_detail::description() = {}; }

const std::string& Storyboard::mainScene() { return storyboard_detail::description().main; }
const std::string& Storyboard::glanceScene() { return storyboard_detail::description().glance; }

std::string Storyboard::notificationScene(const std::string& category) {
    const auto& n = storyboard_detail::description().notices;
    auto it = n.find(category);
    // A category without its own entry falls back to the one default key; if that is absent too,
    // the result is an empty string.
    if (it == n.end()) it = n.find("");
    return it == n.end() ? std::string() : it->second;
}

bool Storyboard::hasScene(const std::string& name) { return storyboard_detail::description().scenes.count(name) > 0; }

// An unregistered name returns null without logging, so callers that care log it themselves. A
// registered name whose class is missing or is not an InterfaceController logs a warning and
// returns null. The caller still has to call awakeWithContext.
std::shared_ptr<InterfaceController> Storyboard::instantiate(const std::string& name) {
    if (!hasScene(name)) return nullptr;
    const ns::Class* cls = ns::Class::named(name);
    auto controller = cls ? std::dynamic_pointer_cast<InterfaceController>(cls->createInstance()) : nullptr;
    if (!controller) ns::logWarning("watch: scene \"%s\" has no controller class\n", name.c_str());
    return controller;
}

void Storyboard::build(InterfaceController& controller, InterfaceGroup& root) {
    const auto& scenes = storyboard_detail::description().scenes;
    auto it = scenes.find(controller.className());
    if (it == scenes.end()) return;
    it->second(controller, root);
    // Must follow the builder, because it walks the children that the builder has just added.
    storyboard_detail::connectTables(root, controller.self<InterfaceController>());
}

// Returns an empty Row when the type is unknown or its class cannot be created, so the builder can
// dereference both of its arguments. Unlike scenes, a row type names its class separately.
Storyboard::Row Storyboard::instantiateRow(const std::string& rowType) {
    const auto& rows = storyboard_detail::description().rows;
    auto it = rows.find(rowType);
    if (it == rows.end()) return {};
    const ns::Class* cls = ns::Class::named(it->second.className);
    auto controller = cls ? cls->createInstance() : nullptr;
    if (!controller) return {};
    auto group = InterfaceGroup::create();
    group->setWidth(Dimension::relative(1));
    it->second.builder(*controller, *group);
    return {controller, group};
}

}  // namespace watchkit
