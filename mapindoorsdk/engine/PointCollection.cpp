#include "mapindoorsdk/engine/PointCollection.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/CompassOverlay.h"
#include "mapindoorsdk/engine/Map.h"

namespace indoor {

namespace point_detail {

const char* kVertexShader = R"(
uniform mat4 mPrjMatrix;
uniform mat4 mModelMatrix;
uniform vec3 vCenterPosition;
attribute vec4 vPosition;
attribute vec3 vTexCoord;
attribute vec4 vVertexColor;
varying vec4 vColor;
varying vec3 vCoord;
void main() {
    vColor = vVertexColor;
    vCoord = vTexCoord;
    gl_Position = mPrjMatrix * mModelMatrix * (vPosition - vec4(vCenterPosition, 0.0));
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uImageLabel;
uniform sampler2D uTextLabel;
uniform sampler2D uLargeImageLabel;
varying vec4 vColor;
varying vec3 vCoord;
void main() {
    if (vColor.a < 0.1) discard;
    if (vCoord.z > 0.0 && vCoord.z < 1.0) gl_FragColor = texture2D(uImageLabel, vCoord.xy);
    else if (vCoord.z > 1.0 && vCoord.z < 2.0) gl_FragColor = texture2D(uLargeImageLabel, vCoord.xy);
    else gl_FragColor = texture2D(uTextLabel, vCoord.xy);
}
)";

constexpr float kSmall = 2.5f, kLarge = 1.5f;

Vec3f plus(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f sub(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3f mul(const Vec3f& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3f unit(const Vec3f& a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? mul(a, 1 / l) : a;
}

// The registry: per shown floor, per collection and feature id, a label box and whether it shows.
// Never destroyed: collections clear it from their destructors, to the end of the process.
std::map<int, std::map<PointCollection::RegistryKey, PointCollection::RegistryEntry>>& registries() {
    static auto* r = new std::map<int, std::map<PointCollection::RegistryKey, PointCollection::RegistryEntry>>();
    return *r;
}

bool intersects(const Envelope& a, const Envelope& b) {
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

// How many icon quads an item with quads has: its icon, and for kind 3 the
// character drawn over it.
int iconQuadsOf(const ImageLabel& item) {
    if (!item.imageVisible || item.imageName.empty()) return 0;
    return item.kind == 3 && !item.text.empty() ? 2 : 1;
}

// The place of the break character in the laid-out text: 0 without one set,
// -1 when the text has none.
int newlineIndexOf(const std::vector<Dictionary::Entry>& glyphs, std::uint8_t newline) {
    if (newline == 0) return 0;
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        if (glyphs[k].name == std::u32string(1, char32_t(newline))) return int(k);
    return -1;
}

// A label's box with the gap it keeps from others around it.
Envelope grownByGap(Envelope b) {
    const double gap = PointCollection::kLabelGap;
    b.minX -= gap;
    b.maxX += gap;
    b.minY -= gap;
    b.maxY += gap;
    return b;
}

}  // namespace point_detail

using namespace point_detail;

std::map<PointCollection::RegistryKey, PointCollection::RegistryEntry>& PointCollection::currentRegistry() {
    const int floor = appGetCurFloorNum(appGetCurBuildingNum());
    return registries()[floor];
}

void PointCollection::clearAllRegistries() { registries().clear(); }

PointCollection::PointCollection(Map* m)
    : LayerCollection(m),
      texCoords(std::make_unique<Vec3fArray>()),
      textIndices(std::make_unique<UIntArray>()),
      iconIndices(std::make_unique<UIntArray>()),
      quadWidths(std::make_unique<FloatArray>()),
      quadHeights(std::make_unique<FloatArray>()),
      quadAdvances(std::make_unique<FloatArray>()) {}

PointCollection::~PointCollection() { clearAllRegistries(); }

void PointCollection::initialise(Map* m) {
    program->Build(kVertexShader, kFragmentShader);
    if (program->IsValid()) {
        prjMatrixLocation = program->GetUniformLocation("mPrjMatrix");
        modelMatrixLocation = program->GetUniformLocation("mModelMatrix");
        centerLocation = program->GetUniformLocation("vCenterPosition");
        positionLocation = program->GetAttribLocation("vPosition");
        texCoordLocation = program->GetAttribLocation("vTexCoord");
        colorLocation = program->GetAttribLocation("vVertexColor");
        textLabelLocation = program->GetUniformLocation("uTextLabel");
        imageLabelLocation = program->GetUniformLocation("uImageLabel");
        largeImageLabelLocation = program->GetUniformLocation("uLargeImageLabel");
    }
    auto* atlas = Dictionary::getDictionary();
    atlasTexture = atlas->atlasTexture();
    largeTexture = atlas->largeTexture();
    LayerCollection::initialise(m);
}

std::size_t PointCollection::startOf(int index) const {
    return index > 0 ? std::size_t((*vertexEnds)[std::size_t(index) - 1]) : 0;
}

void PointCollection::appendQuad(const Dictionary::Entry& cell, bool large, const Vec4f& colour, float width,
                                 float height, float advance, UIntArray& indices) {
    const float scale = large ? float(Dictionary::kGrid) : float(Dictionary::kAtlasSize);
    const float sel = large ? kLarge : kSmall;
    const float l = float(cell.left) / scale, r = float(cell.right) / scale;
    const float t = float(cell.top) / scale, b = float(cell.bottom) / scale;
    for (const Vec3f& tc : {Vec3f{l, t, sel}, Vec3f{r, t, sel}, Vec3f{l, b, sel}, Vec3f{r, b, sel}}) {
        positions->append({});
        texCoords->append(tc);
        colors->append(colour);
    }
    const auto n = std::uint32_t(positions->size());
    for (std::uint32_t k : {n - 4, n - 3, n - 1, n - 4, n - 2, n - 1}) indices.append(k);
    quadWidths->append(width);
    quadHeights->append(height);
    quadAdvances->append(advance);
}

void PointCollection::add(Object* object) {
    if (!object || object->getType() != 1) return;
    push(object);
    auto& item = static_cast<ImageLabel&>(*object);
    const Vec4f colour{item.color.x, item.color.y, item.color.z, item.visible ? 1.0f : 0.0f};
    const std::size_t first = positions->size();
    auto* atlas = Dictionary::getDictionary();
    bool found = true;
    if (item.imageVisible && !item.imageName.empty()) {
        const bool large = item.kind == 1 || item.kind == 3;
        const auto cell = large ? atlas->findLargeImage(item.imageName) : atlas->findIcon(item.imageName);
        found = cell.valid == 1;
        if (found) appendQuad(cell, large, colour, item.width, item.height, item.width, *iconIndices);
        if (found && item.kind == 3 && !item.text.empty()) {
            const auto glyphs = atlas->layoutText(item.text);
            if (!glyphs.empty())
                appendQuad(glyphs[0], false, colour, item.width, item.height, item.width, *iconIndices);
        }
    }
    const std::size_t firstText = positions->size();
    if (found && item.kind != 1 && item.kind != 3 && !item.text.empty()) {
        const auto glyphs = atlas->layoutText(item.text);
        item.glyphCount = int(glyphs.size());
        const int n = newlineIndexOf(glyphs, item.newlineChar);
        item.newlineIndex = n;
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            if (n > 0 && int(k) == n) continue;  // the break moves to line 1
            const auto& g = glyphs[k];
            if (g.valid != 1) continue;
            appendQuad(g, false, colour, float(g.right - g.left), float(g.bottom - g.top), float(g.advance),
                       *textIndices);
        }
    }
    (void)first;
    registerExtent(item.id, firstText, positions->size() - firstText);
    vertexEnds->append(int(positions->size()));
    const int index = size() - 1;
    if (item.fillText && item.halign == 2 && item.valign == 2)
        placeItem(index, item);
    else if (item.halign == 1 || (item.halign == 2 && item.valign == 2))
        rebuildItem(index);
}

PointCollection::Axes PointCollection::axes(const ImageLabel& item, bool rebuild) const {
    Axes a{{0, 1, 0}, {1, 0, 0}, false};
    const Camera* cam = camera();
    if (!item.onGround) {
        if (cam && cam->up && cam->eye && cam->center) {
            a.up = unit(*cam->up);
            a.right = unit(cross(*cam->up, sub(*cam->eye, *cam->center)));
        }
        return a;
    }
    if (item.allowRotate && rebuild) {
        double angle = angleBetween(item.direction, {1, 0, 0});
        if (angle > M_PI / 3 && angle < 3 * M_PI / 4) angle -= M_PI / 2;
        const Vec3f axis = cross({1, 0, 0}, item.direction);
        Mat4 m;
        SetRotation(m, axis.x, axis.y, axis.z, angle);
        a.up = transformVector(m, {0, 1, 0});
        a.right = transformVector(m, {1, 0, 0});
    }
    if (rebuild && cam && cam->up && dot(a.up, *cam->up) < 0) {
        a.up = mul(a.up, -1);
        a.right = mul(a.right, -1);
        a.turned = true;
    }
    return a;
}

void PointCollection::relayText(int index, ImageLabel& item) {
    const std::size_t start = startOf(index), end = std::size_t((*vertexEnds)[std::size_t(index)]);
    const std::size_t firstText = start + std::size_t(iconQuadsOf(item)) * 4;
    const auto glyphs = Dictionary::getDictionary()->layoutText(item.text);
    item.glyphCount = int(glyphs.size());
    const int n = newlineIndexOf(glyphs, item.newlineChar);
    item.newlineIndex = n;
    const Vec4f colour{item.color.x, item.color.y, item.color.z, item.visible ? 1.0f : 0.0f};
    std::vector<Vec3f> pos, tex;
    std::vector<Vec4f> col;
    std::vector<float> widths, heights, advances;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        if ((n > 0 && int(k) == n) || glyphs[k].valid != 1) continue;
        const auto& g = glyphs[k];
        const float l = float(g.left) / 1024, r = float(g.right) / 1024, t = float(g.top) / 1024,
                    b = float(g.bottom) / 1024;
        for (const Vec3f& tc : {Vec3f{l, t, kSmall}, Vec3f{r, t, kSmall}, Vec3f{l, b, kSmall}, Vec3f{r, b, kSmall}}) {
            pos.push_back({});
            tex.push_back(tc);
            col.push_back(colour);
        }
        widths.push_back(float(g.right - g.left));
        heights.push_back(float(g.bottom - g.top));
        advances.push_back(float(g.advance));
    }
    // The item's range grows or shrinks in place; later items move with it.
    positions->replace(firstText, end, pos.data(), pos.size());
    texCoords->replace(firstText, end, tex.data(), tex.size());
    colors->replace(firstText, end, col.data(), col.size());
    quadWidths->replace(firstText / 4, end / 4, widths.data(), widths.size());
    quadHeights->replace(firstText / 4, end / 4, heights.data(), heights.size());
    quadAdvances->replace(firstText / 4, end / 4, advances.data(), advances.size());
    const int delta = int(pos.size()) - int(end - firstText);
    for (std::size_t j = std::size_t(index); j < vertexEnds->size(); ++j) (*vertexEnds)[j] += delta;
    // Index lists follow the vertex numbers.
    textIndices->clear();
    iconIndices->clear();
    for (int i = 0; i < size(); ++i) {
        const std::size_t s0 = startOf(i), s1 = std::size_t((*vertexEnds)[std::size_t(i)]);
        if (s0 == s1) continue;
        const std::size_t icons = std::size_t(iconQuadsOf(static_cast<ImageLabel&>(*items[std::size_t(i)])));
        for (std::size_t q = s0 / 4; q < s1 / 4; ++q) {
            auto& list = q - s0 / 4 < icons ? *iconIndices : *textIndices;
            const auto v = std::uint32_t(q * 4);
            for (std::uint32_t k : {v, v + 1, v + 3, v, v + 2, v + 3}) list.append(k);
        }
    }
}

void PointCollection::setAlpha(int index, float alpha) {
    const auto& item = *items[std::size_t(index)];
    for (std::size_t v = startOf(index); v < std::size_t((*vertexEnds)[std::size_t(index)]); ++v)
        (*colors)[v] = {item.color.x, item.color.y, item.color.z, alpha};
}

void PointCollection::placeItem(int index, ImageLabel& item) {
    const Camera* cam = camera();
    const float s = cam ? cam->getResolution() : 0;
    const std::size_t start = startOf(index), end = std::size_t((*vertexEnds)[std::size_t(index)]);
    if (start == end) return;
    const Axes ax = axes(item, true);
    const Vec3f P = item.position;
    auto put = [&](std::size_t quad, float x0, float x1, float bottom, float top, const Vec3f& base) {
        const std::size_t v = quad * 4;
        (*positions)[v] = plus(base, plus(mul(ax.right, x0), mul(ax.up, top)));
        (*positions)[v + 1] = plus(base, plus(mul(ax.right, x1), mul(ax.up, top)));
        (*positions)[v + 2] = plus(base, plus(mul(ax.right, x0), mul(ax.up, bottom)));
        (*positions)[v + 3] = plus(base, plus(mul(ax.right, x1), mul(ax.up, bottom)));
    };
    const std::size_t firstQuad = start / 4, quads = (end - start) / 4;
    const float L = item.fontSize;
    float lh = s * L;
    const bool twoLines = item.newlineIndex > 0;
    const std::size_t icons = std::size_t(iconQuadsOf(item));
    const std::size_t chars = quads - icons;
    const std::size_t lineOneChars = twoLines ? std::min<std::size_t>(std::size_t(item.newlineIndex), chars) : chars;

    // Fill-text labels keep their size in metres: placed once.
    if (item.fillText && item.halign == 2 && item.valign == 2) {
        const std::size_t longest = twoLines ? std::max(lineOneChars, chars - lineOneChars) : chars;
        const float areaWidth = float(item.areaBox.maxX - item.areaBox.minX);
        lh = longest ? areaWidth / float(longest) : lh;
        for (std::size_t line = 0, k = 0; line < 2; ++line) {
            const std::size_t count = line == 0 ? lineOneChars : chars - lineOneChars;
            float x = -areaWidth / 2;
            const float tTop = twoLines ? 1.0f : 0.5f;
            for (std::size_t c = 0; c < count; ++c, ++k) {
                const float cw = (*quadWidths)[firstQuad + icons + k], ch = (*quadHeights)[firstQuad + icons + k];
                const float w = ch > 0 ? lh * cw / ch : lh;
                put(firstQuad + icons + k, x, x + w, -lh * (1 - tTop + float(line)), lh * (tTop - float(line)), P);
                x += w;
            }
        }
        return;
    }

    if (!item.imageVisible) {
        float x = 0;
        for (std::size_t q = 0; q < quads; ++q) {
            const float w = std::floor(s * (*quadWidths)[firstQuad + q]);
            put(firstQuad + q, x, x + w, 0, lh, P);
            x += w;
        }
        settleCollision(item, start, start, end);
        return;
    }

    const float I = s * item.size;
    float d = 0;
    if (icons > 0) {
        const float w = (*quadWidths)[firstQuad], h = (*quadHeights)[firstQuad];
        float hw = s * w / 2;
        if (hw <= 0) hw = 1;
        const float hh = s * h / 2;
        d = int(item.height) < 32 ? s * std::fabs(32 - item.height) / 2 : 0;
        if (item.kind == 3) {
            put(firstQuad, -hw, hw, 0, s * h, P);
            if (icons > 1) {
                const float half = s * (w / 2 - 22);
                put(firstQuad + 1, -half, half, s * (w - 14) + d, s * 30 + d, P);
            }
        } else if (item.kind == 5) {
            put(firstQuad, -hw, hw, d, s * h + d, P);
        } else {
            put(firstQuad, -hw, hw, -hh + d, hh + d, P);
        }
    }

    const float tTop = twoLines ? 1.0f : 0.5f, tBottom = twoLines ? 0.0f : 0.5f;
    const bool centred = item.halign == 2 && item.valign == 2;
    // A character is drawn in its cell's proportions at the label's line
    // height, and the next one follows by the character's own advance at
    // that height (its cell is wider, for the outline).
    auto cellWidth = [&](std::size_t k) {
        const float cw = (*quadWidths)[firstQuad + icons + k], ch = (*quadHeights)[firstQuad + icons + k];
        const float w = cw > 0 && ch > 0 ? lh * cw / ch : lh;
        return centred ? std::min(w, lh) : w;
    };
    auto advance = [&](std::size_t k) {
        const float a = (*quadAdvances)[firstQuad + icons + k], ch = (*quadHeights)[firstQuad + icons + k];
        return a > 0 && ch > 0 ? std::min(lh * a / ch, cellWidth(k)) : cellWidth(k);
    };
    // From the first character's left edge to the last one's right edge.
    auto extent = [&](std::size_t from, std::size_t count) {
        float w = 0;
        for (std::size_t c = 0; c + 1 < count; ++c) w += advance(from + c);
        return count ? w + cellWidth(from + count - 1) : 0.0f;
    };
    float widest = 0;
    for (std::size_t line = 0, k = 0; line < (twoLines ? 2u : 1u); ++line) {
        const std::size_t count = line == 0 ? lineOneChars : chars - lineOneChars;
        const float lineWidth = extent(k, count), total = extent(0, chars);
        widest = std::max(widest, lineWidth);
        // Each line starts by the alignment rule with its own width.
        float x = item.halign == 2   ? I / 2 - lineWidth / 2
                  : item.halign == 1 ? -(twoLines ? lineWidth : total) - I / 2
                                     : I / 2;
        if (centred) x = -lineWidth / 2;
        const float l = float(line);
        float top, bottom;
        if (item.halign == 0 && item.valign == 2 && item.kind == 5) {
            top = lh;
            bottom = 0;
        } else if (item.valign == 2) {
            top = lh * (tTop - l);
            bottom = -lh * (tBottom + l);
        } else if (item.valign == 0) {
            top = -I * (tBottom + l);
            bottom = -(lh + I * (tBottom + l));
        } else {
            top = lh + I * (tTop - l);
            bottom = I * (tTop + l);
        }
        for (std::size_t c = 0; c < count; ++c, ++k) {
            put(firstQuad + icons + k, x, x + cellWidth(k), bottom, top, P);
            x += advance(k);
        }
    }

    if (centred) {
        // The text's box (where it would collide), inside its area grown by half again.
        const float f = twoLines ? 0.6f : 0.3f;
        const Vec3f V = ax.turned ? mul(ax.right, -1) : ax.up;
        const Vec3f a = sub(P, mul(ax.right, 0.3f * widest)), b = sub(P, mul(V, f * lh));
        item.envelope = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), 0, 0};
        const std::size_t firstText = start + icons * 4;
        const std::size_t count = end - firstText;
        // Among themselves centred labels keep the rule of their grown boxes;
        // beside the other labels and marks they take their text's room.
        currentRegistry()[RegistryKey{this, item.id}].centred = true;
        bool show = item.fitsArea();
        const Vec3f corners[] = {a, b};
        Envelope drawn;
        if (show && !item.text.empty() && s > 0.04f && screenBox(corners, 2, drawn)) show = testLabel(item.id, drawn);
        Envelope text;
        if (show && !item.text.empty() && boxOf(firstText, end, text))
            show = inView(text) && isFree(item.id, point_detail::grownByGap(text), Others::NotCentred);
        setAlpha(index, show ? 1.0f : 0.0f);
        registerExtent(item.id, firstText, (count + 3) / 4 * 4);
        setRegistryShown(item.id, show && !item.text.empty());
        return;
    }
    settleCollision(item, start, start + icons * 4, end);
}

bool PointCollection::screenBox(const Vec3f* points, std::size_t count, Envelope& box) const {
    const Camera* cam = camera();
    return cam && cam->screenBox(points, count, box);
}

bool PointCollection::inView(const Envelope& box) const {
    if (!camera()) return true;
    const Envelope open = map->openArea();
    if (box.minX < open.minX || box.minY < open.minY || box.maxX > open.maxX || box.maxY > open.maxY) return false;
    if (!map->compassVisible || !map->compass) return true;
    // The compass and the logo take their room as marks do, gap and all.
    const Envelope grown = point_detail::grownByGap(box);
    Envelope image;
    if (map->compass->compassBox(image) && intersects(image, grown)) return false;
    return !(map->compass->logoBox(image) && intersects(image, grown));
}

bool PointCollection::boxOf(std::size_t from, std::size_t to, Envelope& box) const {
    to = std::min(to, positions->size());
    return from < to && screenBox(&(*positions)[from], to - from, box);
}

bool PointCollection::isFree(std::uint32_t id, const Envelope& box, Others others) const {
    const RegistryKey mine{this, id};
    for (const auto& [key, entry] : currentRegistry()) {
        if (key == mine) continue;
        if (entry.priority) {
            // A mark: its pin, and its name while that shows.
            if (others == Others::Centred) continue;
            if ((entry.shown && intersects(entry.box, box)) || (entry.textShown && intersects(entry.textBox, box)))
                return false;
            continue;
        }
        if (others == Others::Marks || !entry.shown || !intersects(entry.box, box)) continue;
        if (others == Others::NotCentred && entry.centred) continue;
        if (others == Others::Centred && !entry.centred) continue;
        return false;
    }
    return true;
}

void PointCollection::settleCollision(ImageLabel& item, std::size_t start, std::size_t firstText, std::size_t end) {
    auto& entry = currentRegistry()[RegistryKey{this, item.id}];
    entry.priority = priority;
    entry.centred = false;
    entry.textShown = false;
    Envelope text, icon;
    const bool hasText = !item.text.empty() && boxOf(firstText, end, text);
    const bool hasIcon = boxOf(start, firstText, icon);
    using point_detail::grownByGap;
    const Vec4f colour{item.color.x, item.color.y, item.color.z, 1};
    if (priority) {
        // The pin stays; its name shows unless another pin or an earlier
        // mark's name lies there.
        entry.box = hasIcon ? icon : Envelope{};
        entry.shown = hasIcon;
        if (!hasText) return;
        const bool textFree = inView(text) && isFree(item.id, grownByGap(text), Others::Marks);
        setAlpha(start, end, colour, 1);
        if (!textFree) setAlpha(firstText, end, colour, 0);
        entry.textBox = text;
        entry.textShown = textFree;
        return;
    }
    if (item.text.empty() || (!hasText && !hasIcon)) {
        // An icon alone (a route arrow) claims no room.
        if (hasIcon) entry.box = icon;
        entry.shown = false;
        return;
    }
    // A named point drawn as its icon alone (a lounge's large icon) is a
    // label like the others.
    Envelope whole = hasText ? text : icon;
    if (hasIcon && hasText) {
        whole.minX = std::min(whole.minX, icon.minX);
        whole.maxX = std::max(whole.maxX, icon.maxX);
        whole.minY = std::min(whole.minY, icon.minY);
        whole.maxY = std::max(whole.maxY, icon.maxY);
    }
    const bool show = item.visible && inView(whole) && isFree(item.id, grownByGap(whole), Others::All);
    setAlpha(start, end, colour, show ? 1.0f : 0.0f);
    entry.box = whole;
    entry.shown = show;
}

void PointCollection::setAlpha(std::size_t from, std::size_t to, const Vec4f& colour, float alpha) {
    for (std::size_t v = from; v < to && v < colors->size(); ++v) (*colors)[v] = {colour.x, colour.y, colour.z, alpha};
}

void PointCollection::forgetRegistry() {
    for (auto& [floor, entries] : registries())
        for (auto it = entries.begin(); it != entries.end();)
            it = it->first.first == this ? entries.erase(it) : std::next(it);
}

void PointCollection::rebuildItem(int index) {
    if (index < 0 || index >= size() || std::size_t(index) >= vertexEnds->size()) return;
    auto& item = static_cast<ImageLabel&>(*items[std::size_t(index)]);
    if (item.fillText) return;
    if (startOf(index) == std::size_t((*vertexEnds)[std::size_t(index)])) return;
    if (item.textChanged) {
        item.textChanged = false;
        relayText(index, item);
    }
    placeItem(index, item);
}

void PointCollection::rebuildAll() {
    // Each pass starts afresh, so that of two labels that meet the earlier stays.
    for (auto& [key, entry] : currentRegistry())
        if (key.first == this) entry.shown = entry.textShown = false;
    for (int i = 0; i < size(); ++i) rebuildItem(i);
    if (!priority) return;
    // Marks' names give way to every pin, later ones too: the pins of the
    // first pass stand while the names settle again.
    for (auto& [key, entry] : currentRegistry())
        if (key.first == this) entry.textShown = false;
    for (int i = 0; i < size(); ++i) rebuildItem(i);
}

void PointCollection::refreshItem(int index) {
    if (index < 0 || index >= size() || std::size_t(index) >= vertexEnds->size()) return;
    const bool visible = items[std::size_t(index)]->visible;
    setAlpha(index, visible ? 1.0f : 0.0f);
    if (visible)
        rebuildItem(index);
    else
        setRegistryShown(items[std::size_t(index)]->id, false);
}

void PointCollection::registerExtent(std::uint32_t id, std::size_t first, std::size_t count) {
    Envelope box;
    boxOf(first, first + count, box);
    auto& reg = currentRegistry();
    const RegistryKey key{this, id};
    auto it = reg.find(key);
    if (it == reg.end())
        reg[key] = {box, false, priority};
    else
        it->second.box = box;
}

void PointCollection::setRegistryShown(std::uint32_t id, bool shown) {
    auto& reg = currentRegistry();
    if (auto it = reg.find(RegistryKey{this, id}); it != reg.end()) it->second.shown = shown;
}

bool PointCollection::testLabel(std::uint32_t id, const Envelope& box) {
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    double gx, gy;
    if (w - h >= 1e-6) {
        gx = 2.5 * w;
        gy = 2.5 * w + (w - h) / 2;
    } else {
        gx = gy = 2.5 * h;
    }
    const Envelope grown{box.minX - gx, box.maxX + gx, box.minY - gy, box.maxY + gy, 0, 0};
    const bool free = isFree(id, grown, Others::Centred);
    auto& reg = currentRegistry();
    if (auto it = reg.find(RegistryKey{this, id}); it != reg.end()) it->second.shown = free;
    return free;
}

void PointCollection::clearRegistry() { clearAllRegistries(); }

void PointCollection::clear() {
    forgetRegistry();
    LayerCollection::clear();
    texCoords->clear();
    textIndices->clear();
    iconIndices->clear();
    quadWidths->clear();
    quadHeights->clear();
    quadAdvances->clear();
}

void PointCollection::drawPass(const UIntArray& indices, bool bindLarge) {
    const Camera* cam = camera();
    if (!program->IsValid() || !cam || !cam->projection || !cam->view || !cam->center) return;
    // The grid's texture is made at the atlas's second upload, after this collection may have started.
    auto* atlas = Dictionary::getDictionary();
    atlasTexture = atlas->atlasTexture();
    largeTexture = atlas->largeTexture();
    program->Use();
    glUniformMatrix4fv(prjMatrixLocation, 1, GL_FALSE, cam->projection->m);
    glUniformMatrix4fv(modelMatrixLocation, 1, GL_FALSE, cam->view->m);
    glUniform3f(centerLocation, cam->center->x, cam->center->y, cam->center->z);
    glEnableVertexAttribArray(GLuint(positionLocation));
    glEnableVertexAttribArray(GLuint(texCoordLocation));
    glEnableVertexAttribArray(GLuint(colorLocation));
    glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, positions->data());
    glVertexAttribPointer(GLuint(texCoordLocation), 3, GL_FLOAT, GL_FALSE, 0, texCoords->data());
    glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, colors->data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(textLabelLocation, 0);
    glUniform1i(imageLabelLocation, 0);
    if (bindLarge) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, largeTexture);
        glUniform1i(largeImageLabelLocation, 1);
        glActiveTexture(GL_TEXTURE0);
    }
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    glDisableVertexAttribArray(GLuint(positionLocation));
    glDisableVertexAttribArray(GLuint(texCoordLocation));
    glDisableVertexAttribArray(GLuint(colorLocation));
}

void PointCollection::draw() {
    if (positions->empty() || textIndices->empty()) return;
    drawPass(*textIndices, true);
}

void PointCollection::drawIcons() {
    if (iconIndices->empty()) return;
    glDisable(GL_SAMPLE_COVERAGE);
    // Large icons sample the grid in this pass too.
    drawPass(*iconIndices, true);
}

}  // namespace indoor
