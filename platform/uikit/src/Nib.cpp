#include "ui/Nib.h"

#include <cstdio>
#include <map>

#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace ui {
namespace nib_detail {

struct Loading {
    std::map<std::string, ViewPtr> byId;
    std::vector<ViewPtr> made;  // parents first
};

std::optional<cg::Rect> frameOf(const ns::Value& v) {
    if (!v.isArray() || v.asArray().size() != 4) return std::nullopt;
    for (const auto& n : v.asArray())
        if (!n.isNumber()) return std::nullopt;
    return cg::Rect(v[0].doubleValue(), v[1].doubleValue(), v[2].doubleValue(), v[3].doubleValue());
}

ViewPtr make(const ns::Value& spec, Loading& loading, std::string& fault) {
    const ns::Class* cls = spec["class"].isString() ? ns::Class::named(spec["class"].asString()) : nullptr;
    auto view = cls ? std::dynamic_pointer_cast<View>(cls->createInstance()) : nullptr;
    if (!view) {
        fault = "no view class \"" + spec["class"].stringValue() + "\"";
        return nullptr;
    }
    loading.made.push_back(view);
    if (auto frame = frameOf(spec["frame"])) view->setFrame(*frame);
    if (auto colour = Color::fromHexString(spec["backgroundColor"].stringValue())) view->setBackgroundColor(*colour);
    if (spec["alpha"].isNumber()) view->setAlpha(spec["alpha"].doubleValue());
    if (spec["hidden"].boolValue()) view->setHidden(true);
    if (spec["tag"].isNumber()) view->setTag(spec["tag"].integerValue());
    if (auto* label = dynamic_cast<Label*>(view.get())) {
        if (spec["text"].isString()) label->setText(spec["text"].asString());
        if (auto colour = Color::fromHexString(spec["textColor"].stringValue())) label->setTextColor(*colour);
        if (spec["fontSize"].isNumber()) label->setFont(Font::systemFontOfSize(spec["fontSize"].doubleValue()));
    }
    if (spec["id"].isString()) loading.byId[spec["id"].asString()] = view;
    for (const auto& sub : spec["subviews"].asArray()) {
        auto child = make(sub, loading, fault);
        if (!child) return nullptr;
        view->addSubview(child);
    }
    return view;
}

}  // namespace nib_detail

std::vector<ViewPtr> loadNibNamed(std::string_view name, ns::Object* owner) {
    namespace d = nib_detail;
    const std::string file = std::string(name) + ".nib.json";
    const auto path = ns::Bundle::mainBundle()->pathForResource(file, "");
    const auto text = path ? ns::FileManager::defaultManager()->readString(*path) : std::nullopt;
    const auto spec = text ? ns::json::parse(*text) : std::nullopt;
    std::string fault = spec && spec->isDictionary() ? "" : "missing or unreadable";
    d::Loading loading;
    std::vector<ViewPtr> top;
    if (fault.empty())
        for (const auto& object : (*spec)["objects"].asArray()) {
            auto view = d::make(object, loading, fault);
            if (!view) break;
            top.push_back(view);
        }
    std::vector<std::pair<std::string, ViewPtr>> outlets;
    if (fault.empty())
        for (const auto& c : (*spec)["connections"].asArray()) {
            auto it = loading.byId.find(c["object"].stringValue());
            if (it == loading.byId.end() || !c["outlet"].isString()) {
                fault = "a connection to an unknown object";
                break;
            }
            outlets.emplace_back(c["outlet"].asString(), it->second);
        }
    if (!fault.empty()) {
        ns::logWarning("nib %s: %s\n", file.c_str(), fault.c_str());
        return {};
    }
    if (owner)
        for (const auto& [outlet, view] : outlets)
            if (!owner->setValueForKey(outlet, ns::Value(std::static_pointer_cast<ns::Object>(view))))
                ns::logWarning("nib %s: the owner has no outlet %s\n", file.c_str(), outlet.c_str());
    for (const auto& view : loading.made)
        if (auto* awaking = dynamic_cast<NibAwaking*>(view.get())) awaking->awakeFromNib();
    return top;
}

}  // namespace ui
