#pragma once
// Point labels (image labels: an icon and a text) of one layer, as textured
// quads from the atlas: sized in pixels at the camera's resolution, facing
// the viewer or lying on the ground, the text aligned to the icon, hidden
// where it does not fit its area or collides with an earlier label of the
// same floor. Icons and texts are drawn in two passes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/LayerCollection.h"

namespace indoor {

class PointCollection : public LayerCollection {
public:
    explicit PointCollection(Map* map);
    ~PointCollection() override;

    int getType() const override { return 1; }
    bool isKind(const std::string& name) const override { return name == "PointCollection"; }
    void initialise(Map* m) override;
    // The text pass.
    void draw() override;
    void rebuildItem(int index) override;
    void rebuildAll() override;
    void clear() override;
    // Image labels only; other kinds stay the caller's.
    void add(Object* item) override;

    // The pixel box of those vertices as the id's box on the shown floor.
    virtual void registerExtent(std::uint32_t id, std::size_t first, std::size_t count);
    // The item's vertex alpha from its visible flag; a visible item is rebuilt.
    virtual void refreshItem(int index);
    virtual void clearRegistry();
    virtual void setEnabled(bool on) { enabled = on; }

    // The icon pass.
    void drawIcons();
    void setRegistryShown(std::uint32_t id, bool shown);
    // False when a shown label of another item lies within the grown box.
    bool testLabel(std::uint32_t id, const Envelope& box);
    // The label registry of the floor shown now (made empty when missing).
    // Items are told apart by their collection as well as their id: the
    // layers of a floor number their features each from 1.
    struct RegistryEntry {
        Envelope box;
        bool shown = false;
        bool priority = false;  // a mark: other labels give way to it
        bool centred = false;   // a name centred in its area
        // A mark's name, apart from its pin (the box).
        Envelope textBox;
        bool textShown = false;
    };
    using RegistryKey = std::pair<const PointCollection*, std::uint32_t>;
    static std::map<RegistryKey, RegistryEntry>& currentRegistry();
    static void clearAllRegistries();

    // The overlay's marks: always drawn, their icons never hidden; a mark's
    // text gives way only to an earlier mark's, and every other label gives
    // way to marks.
    bool priority = false;
    // The clear space, in pixels, a label keeps around its text and icon
    // from the labels that are not centred in their area, and from marks.
    static constexpr float kLabelGap = 10;

    int texCoordLocation = 0;
    int textLabelLocation = 0, imageLabelLocation = 0, largeImageLabelLocation = 0;
    std::unique_ptr<Vec3fArray> texCoords;
    // 32-bit, so a collection may pass 65,536 vertices.
    std::unique_ptr<UIntArray> textIndices, iconIndices;
    std::unique_ptr<FloatArray> quadWidths, quadHeights;
    // Per quad, how far a character moves the next one on, in atlas pixels.
    std::unique_ptr<FloatArray> quadAdvances;
    bool enabled = true;
    unsigned atlasTexture = 0, largeTexture = 0;

private:
    struct Axes {
        Vec3f up, right;
        bool turned = false;  // a ground label turned to read upright
    };
    Axes axes(const ImageLabel& item, bool rebuild) const;
    // Appends one quad (four vertices, six indices) with its texture cell.
    void appendQuad(const Dictionary::Entry& cell, bool large, const Vec4f& colour, float width, float height,
                    float advance, UIntArray& indices);
    // The item's character quads laid out again from its text (more or fewer).
    void relayText(int index, ImageLabel& item);
    void placeItem(int index, ImageLabel& item);
    void setAlpha(int index, float alpha);
    void setAlpha(std::size_t from, std::size_t to, const Vec4f& colour, float alpha);
    // Labels meet or not as they are drawn, at any tilt: the pixel box of
    // points, and of a vertex range; false when empty.
    bool screenBox(const Vec3f* points, std::size_t count, Envelope& box) const;
    bool boxOf(std::size_t from, std::size_t to, Envelope& box) const;
    // A name the view's edge or a covering view would cut, or the compass or
    // the logo would hide, is not drawn: it shows once it fits.
    bool inView(const Envelope& box) const;
    // True when no shown entry of another item, of the kind asked, meets the box.
    enum class Others { All, Marks, Centred, NotCentred };
    bool isFree(std::uint32_t id, const Envelope& box, Others others) const;
    // A placed label that is not centred: shown when it meets no other.
    void settleCollision(ImageLabel& item, std::size_t start, std::size_t firstText, std::size_t end);
    void forgetRegistry();
    std::size_t startOf(int index) const;
    void drawPass(const UIntArray& indices, bool bindLarge);
};

}  // namespace indoor
