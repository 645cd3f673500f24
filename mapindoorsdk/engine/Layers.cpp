#include "mapindoorsdk/engine/Layers.h"

#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Map.h"

namespace indoor {

Layers::Layers(Map* m, const Json::Value& v) : map(m), value(v) {}
Layers::~Layers() { items.clear(); }

void Layers::Build() {
    if (!items.empty() || !value.isArray()) return;
    for (const auto& element : value) {
        auto layer = CreateLayer(map, element);
        if (!layer) continue;
        layer->Init();
        unite(envelope, layer->extent);
        items.push_back(std::move(layer));
    }
}

void Layers::Draw() {
    std::vector<LayerBase*> rooms;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        LayerBase* layer = it->get();
        if (layer->name.find("SPACE_FACE") != std::string::npos) rooms.push_back(layer);
        if (layer->IsShown()) layer->Draw();
    }
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if ((*it)->IsShown()) (*it)->DrawLabels();
}

void Layers::DrawShadow() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->IsShown()) (*it)->DrawShadow();
}

void Layers::ResetPointLabels() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->GetType() == 1)
            if (auto* point = dynamic_cast<LayerPoint*>(it->get())) point->lastEyeHeight = 0;
}

void Layers::Update(const Envelope& viewBox) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->configVisible()) (*it)->UpdateView(viewBox);
}

void Layers::ClearSelection() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->configVisible()) (*it)->ClearSelection();
}

LayerGroup::LayerGroup(Map* m, const Json::Value& e) : map(m), entry(e) {}

LayerGroup::~LayerGroup() { LayerGroup::Release(); }

void LayerGroup::Init() {
    name = config::text(entry, "name");
    visible = config::boolean(entry, "visible");
    buildingAngle = float(config::real(entry, "buildingAngle"));
    if (config::present(entry, "layergroup") && !subgroups) {
        subgroups = std::make_unique<LayerGroups>(map, config::get(entry, "layergroup"));
        subgroups->Build();
        unite(envelope, subgroups->envelope);
    }
    if (config::present(entry, "layers") && !layers) {
        layers = std::make_unique<Layers>(map, config::get(entry, "layers"));
        layers->Build();
        unite(envelope, layers->envelope);
    }
}

void LayerGroup::Release() {
    layers.reset();
    subgroups.reset();
}

void LayerGroup::Draw() {
    if (layers) layers->Draw();
    if (subgroups) subgroups->Draw();
}

void LayerGroup::DrawShadow() {
    if (layers) layers->DrawShadow();
    if (subgroups) subgroups->DrawShadow();
}

void LayerGroup::Update(const Envelope& viewBox) {
    if (layers) layers->Update(viewBox);
    if (subgroups) subgroups->Update(viewBox);
}

void LayerGroup::ClearSelection() {
    if (layers) layers->ClearSelection();
    if (subgroups) subgroups->ClearSelection();
}

void LayerGroup::SetVisible(bool v) {
    if (visible == v) return;
    visible = v;
    if (layers) layers->ResetPointLabels();
    if (visible && map) Update(map->envelope);
}

LayerGroups::LayerGroups(Map* m, const Json::Value& v) : map(m), value(v) {}
LayerGroups::~LayerGroups() { items.clear(); }

void LayerGroups::Build() {
    if (!items.empty() || !value.isArray()) return;
    for (const auto& element : value) {
        auto group = std::make_unique<LayerGroup>(map, element);
        group->Init();
        unite(envelope, group->envelope);
        items.push_back(std::move(group));
    }
}

void LayerGroups::Draw() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->visible) (*it)->Draw();
}

void LayerGroups::DrawShadow() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->visible) (*it)->DrawShadow();
}

void LayerGroups::Update(const Envelope& viewBox) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->visible) (*it)->Update(viewBox);
}

void LayerGroups::ClearSelection() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->visible) (*it)->ClearSelection();
}

}  // namespace indoor
