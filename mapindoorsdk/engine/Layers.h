#pragma once
// The layer tree: ordered layer lists, groups (a building or a floor) and
// lists of groups. The first layer of a list is drawn last, on top, and the
// labels of its room layers (SPACE_FACE) after every layer of the list.

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "mapindoorsdk/engine/LayerBase.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Map;

class Layers {
public:
    Layers(Map* map, const Json::Value& value);
    virtual ~Layers();
    // Once, from an array.
    virtual void Build();
    virtual void Draw();
    virtual void DrawShadow();
    // Point layers thin their labels again at their next update.
    virtual void ResetPointLabels();
    virtual void Update(const Envelope& viewBox);
    void ClearSelection();

    Map* map;
    std::vector<std::unique_ptr<LayerBase>> items;
    Json::Value value;
    Envelope envelope = invertedEnvelope();
};

class LayerGroups;

class LayerGroup {
public:
    LayerGroup(Map* map, const Json::Value& entry);
    virtual ~LayerGroup();
    virtual void Init();
    virtual void Release();
    virtual void Draw();
    virtual void DrawShadow();
    virtual void Update(const Envelope& viewBox);
    // Resets the labels and, when it becomes visible, updates the group.
    void SetVisible(bool v);
    void ClearSelection();

    Map* map;
    Json::Value entry;
    std::string name;
    bool visible = false;
    float buildingAngle = 0;
    std::unique_ptr<LayerGroups> subgroups;
    std::unique_ptr<Layers> layers;
    Envelope envelope = invertedEnvelope();
};

class LayerGroups {
public:
    LayerGroups(Map* map, const Json::Value& value);
    virtual ~LayerGroups();
    virtual void Build();
    // From the last group to the first, the visible ones.
    virtual void Draw();
    virtual void DrawShadow();
    virtual void Update(const Envelope& viewBox);
    void ClearSelection();

    Map* map;
    std::vector<std::unique_ptr<LayerGroup>> items;
    Json::Value value;
    Envelope envelope = invertedEnvelope();
};

}  // namespace indoor
