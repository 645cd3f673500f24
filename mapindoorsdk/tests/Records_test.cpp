// The engine's small parts: vertex arrays and extents, geometry records,
// tile caches and their paths, collections' bookkeeping, the commands
// without a map.
#include <gtest/gtest.h>

#include <stdexcept>

#include "mapindoorsdk/engine/Cache.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/LineStringCollection.h"
#include "mapindoorsdk/engine/Objects.h"
#include "mapindoorsdk/engine/TemplateArray.h"

namespace indoor_records_test {

TEST(TemplateArray, ElementAccessInsertEraseAndClear) {
    indoor::Vec3fArray empty;
    EXPECT_EQ(empty.elementSize(), 12u);
    EXPECT_EQ(empty.byteSize(), 0u);
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.type(), 28);
    EXPECT_EQ(empty.glType(), 5126);

    indoor::Vec4fArray colours;
    for (int i = 0; i < 3; ++i) colours.append({float(i), 0, 0, 1});
    EXPECT_EQ(colours.byteSize(), 48u);
    EXPECT_EQ(colours.at(2)->x, 2);
    EXPECT_THROW(colours.at(3), std::out_of_range);
    colours.insert(0, colours[2]);
    EXPECT_EQ(colours[0].x, 2);
    colours.erase(1);
    EXPECT_EQ(colours[1].x, 1);
    const auto capacity = colours.capacity();
    colours.clear();
    colours.append({});
    EXPECT_EQ(colours.capacity(), capacity);

    indoor::Envelope box;
    indoor::extend(box, 5, 7);
    EXPECT_EQ(box, (indoor::Envelope{5, 5, 7, 7, -0.01, 0.01}));
    indoor::extend(box, 2, 9);
    EXPECT_EQ(box, (indoor::Envelope{2, 5, 7, 9, -0.01, 0.01}));
}

TEST(Records, HitBoxesColourCodesAndPointInPolygon) {
    indoor::ImageLabel mark;
    mark.position = {100, 200, 0};
    mark.updateHitBox(0.5f);
    EXPECT_EQ(mark.envelope, indoor::Envelope{});  // no size: unchanged
    mark.size = 36;
    mark.updateHitBox(0.5f);
    EXPECT_EQ(mark.envelope, (indoor::Envelope{82, 118, 182, 218, 0, 0}));

    indoor::Polygon room;
    room.color = {0.2f, 0.5f, 1, 1};
    room.setColorCode(room.colorCode());
    EXPECT_FLOAT_EQ(room.color.x, 51 / 255.0f);
    EXPECT_FLOAT_EQ(room.color.z, 1);
    for (auto p : {indoor::Vec3d{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {5, 5, 0}, {0, 5, 0}}) room.addPoint(p);
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{2, 2, true},   {10, 3, true}, {7, 8, true},
                          {2, 8, false} /* the notch */, {-1, 2, false}, {2, 11, false}, {0, 5, true}};
    for (const auto& c : cases) EXPECT_EQ(room.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_THROW(room.pointAt(6), std::out_of_range);
}

TEST(Caches, TilePathsAndTheirEntries) {
    indoor::Cache cache;
    EXPECT_EQ(cache.tilePath({3, 1, 2}), "/mnt/sdcard/qvz/3/3_1_2.png");
    EXPECT_EQ(cache.tilePath({7, 5, 9}), "/mnt/sdcard/qvz/7/9/7_5_9.png");
    EXPECT_EQ(cache.tilePath({12, 1000, 2000}), "/mnt/sdcard/qvz/12/1_3/2000/12_1000_2000.png");
    EXPECT_EQ(cache.tilePath({16, 1000, 2000}), "/mnt/sdcard/qvz/16/1/3/2000/16_1000_2000.png");
    EXPECT_EQ(cache.tilePath({18, 300000, 2000}), "/mnt/sdcard/qvz/18/585/3/1/2000/18_300000_2000.png");

    indoor::MemDrawCache draw(0);
    EXPECT_EQ(draw.capacity, 25);
    EXPECT_EQ(draw.oldest(), -1);
    draw.append({16, 1, 1});
    draw.append({16, 1, 2});
    draw.entries[0].stamp = draw.entries[1].stamp = 5;
    EXPECT_EQ(draw.oldest(), 0);
    EXPECT_EQ(draw.find({16, 1, 2}), 1);
    EXPECT_EQ(draw.find({16, 2, 2}), -1);

    indoor::MemLayerCache layers(2);
    indoor::LayerCacheEntry e;
    e.key = {0, 0, 0};
    layers.append(e);
    e.key = {16, 1, 1};
    e.inUse = true;
    layers.append(e);
    EXPECT_TRUE(layers.isFull());
    EXPECT_EQ(layers.evictable(), -1);  // the one not in use has level 0
    layers.entryAt(1).inUse = false;
    EXPECT_EQ(layers.evictable(), 1);
    EXPECT_EQ(layers.find({16, 1, 1}), &layers.entryAt(1));
}

TEST(Collections, ItemsAndIds) {
    indoor::LineStringCollection c(nullptr);
    EXPECT_EQ(c.size(), 0);
    EXPECT_FALSE(c.isInitialised());
    auto* a = new indoor::LineString();
    a->id = 7;
    auto* b = new indoor::LineString();
    b->id = 7;
    c.add(a);
    c.add(b);
    EXPECT_EQ(c.indexOfId(7), 1);
    EXPECT_EQ(c.indexOfId(8), -1);
    EXPECT_EQ(c.hitTest(0, 0), nullptr);
    EXPECT_THROW(c.itemAt(2), std::out_of_range);
    c.clear();
    EXPECT_EQ(c.size(), 0);
    // Forgotten, not deleted: still the caller's.
    EXPECT_EQ(a->id, 7u);
    delete a;
    delete b;
}

// No map loaded: queries answer nothing and commands do nothing.
TEST(Commands, WithoutAMap) {
    indoor::appRelease();
    EXPECT_EQ(indoor::appCurrentMap(), nullptr);
    EXPECT_EQ(indoor::appGetBuildingCount(), 0);
    EXPECT_EQ(indoor::appGetCurBuildingNum(), 0);
    EXPECT_EQ(indoor::appGetFloorCount(0), 0);
    EXPECT_EQ(indoor::appGetFloorName(0, 0), "");
    EXPECT_EQ(indoor::appGetFloorLayerObject(0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(indoor::appGetZoomDistance(), 0);
    EXPECT_EQ(indoor::appFindFloorIndex(0, -2), 100);
    EXPECT_EQ(indoor::appMeasureText(U'x'), 28);
    indoor::appCommand(1);
    indoor::appMove(0, 0, 10, 10);
    indoor::appChangeFloor(0, 1);
    indoor::appOverLayerAddGeometry(new indoor::Polygon());  // taken and dropped
    indoor::appSetFloorLayerObject(0, 0, 0, new indoor::Label());
}

}  // namespace indoor_records_test
