#include "mapindoorsdk/engine/LayerTMS.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/Projection.h"
#include "ns/Log.h"

namespace indoor {

namespace tms_detail {

const char* kVertexShader = R"(
uniform mat4 mvpMatrix;
uniform mat4 modelMatrix;
uniform vec3 vCenterPosition;
attribute vec4 vPosition;
attribute vec2 vTexCoord;
varying vec2 texCoord;
void main() {
    texCoord = vTexCoord;
    gl_Position = mvpMatrix * modelMatrix * (vPosition - vec4(vCenterPosition, 0.0));
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D baseMap;
varying vec2 texCoord;
void main() {
    gl_FragColor = texture2D(baseMap, texCoord);
}
)";

// A pixel's bytes r, g, b, 255 as one word in memory order.
std::uint32_t rgbaWord(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t bytes[4] = {r, g, b, 255};
    std::uint32_t w;
    std::memcpy(&w, bytes, 4);
    return w;
}

const std::uint32_t kOpaqueBlack = rgbaWord(0, 0, 0);

}  // namespace tms_detail

using tms_detail::kOpaqueBlack;
using tms_detail::rgbaWord;

std::string tileFilePath(const std::string& url, int urlType, int z, int x, int y) {
    char buffer[512];
    if (urlType == 2) {
        std::snprintf(buffer, sizeof buffer, "/%d/%d/%d.png", z, x, y);
    } else if (urlType == 1) {
        std::snprintf(buffer, sizeof buffer, "z=%d&x=%d&y=%d", z, x, y);
    } else {
        const int n = z > 3 ? (z - 3 + 3) / 4 : 0;
        std::string folders;
        long long cx = 0, cy = 0, d = 0;
        for (int i = 0; i < n; ++i) {
            const int s = 4 * (n - i);
            cx = (x - cx * d) >> s;
            cy = (y - cy * d) >> s;
            d = 1LL << s;
            char part[64];
            std::snprintf(part, sizeof part, cx < 10 ? "0%lld" : "%lld", cx);
            folders += part;
            std::snprintf(part, sizeof part, cy < 10 ? "0%lld" : "%lld", cy);
            folders += part;
            folders += "/";
        }
        const long long key = (static_cast<long long>(z % 256) << 40) + (static_cast<long long>(y & 0xfffff) << 20) +
                              static_cast<long long>(x & 0xfffff);
        std::snprintf(buffer, sizeof buffer, "/%d/%s%lld.png", z, folders.c_str(), key);
    }
    return url + buffer;
}

LayerTMS::LayerTMS(Map* m, const Json::Value& entry)
    : LayerBase(m, entry),
      tileCache(std::make_unique<MemDrawCache>(75)),
      vertices(std::make_unique<Vec3fArray>()),
      texCoords(std::make_unique<Vec2fArray>()),
      indices(std::make_unique<UIntArray>()),
      program(std::make_unique<GLProgram>()) {}

LayerTMS::~LayerTMS() {
    if (texture) glDeleteTextures(1, &texture);
}

std::string LayerTMS::url() const {
    const std::string u = config::text(config.value, "url");
    // Relative to the data root, where the archive put the tiles.
    if (!u.empty() && u[0] != '/') return appGetDataRoot() + "/" + u;
    return u;
}

void LayerTMS::Init() {
    const auto& v = config.value;
    name = config::text(v, "name");
    visible = config::boolean(v, "visible");
    tileSize_ = std::clamp(config::intValue(v, "tilesize"), 0, 1024);
    // Black, as a texture without alpha reads where no tile came.
    pixels_.assign(std::size_t(tileSize_) * 3 * std::size_t(tileSize_) * 3, kOpaqueBlack);
    pixelsChanged_ = true;
    const GlobeTile t(config::intValue(v, "startlevel"), config::intValue(v, "startx"), config::intValue(v, "starty"));
    const Point2d a = mercatorToLocal(t.minX, t.minY), b = mercatorToLocal(t.maxX, t.maxY);
    extent = Envelope{};
    extend(extent, a.x, a.y);
    extend(extent, b.x, b.y);
    extent.minZ = float(config::real(v, "minscale"));
    extent.maxZ = float(config::real(v, "maxscale"));
    if (map) UpdateView(map->envelope);
    offsetX = float(config::real(v, "offsetx"));
    offsetY = float(config::real(v, "offsety"));
}

bool LayerTMS::ensureGL() {
    if (program->IsValid()) return true;
    program->Build(tms_detail::kVertexShader, tms_detail::kFragmentShader);
    if (!program->IsValid()) return false;
    mvpMatrixLocation = program->GetUniformLocation("mvpMatrix");
    modelMatrixLocation = program->GetUniformLocation("modelMatrix");
    centerLocation = program->GetUniformLocation("vCenterPosition");
    positionLocation = program->GetAttribLocation("vPosition");
    texCoordLocation = program->GetAttribLocation("vTexCoord");
    baseMapLocation = program->GetUniformLocation("baseMap");
    checkGlError("baseMap");
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tileSize_ * 3, tileSize_ * 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pixelsChanged_ = false;
    return true;
}

void LayerTMS::UpdateView(const Envelope& viewBox) {
    viewTest(viewBox);
    if (!shown || !map || !map->camera || !map->camera->changed || !map->currentTile || map->camera->fieldOfView == 0)
        return;
    Camera& cam = *map->camera;
    Tile& mapTile = *map->currentTile;
    ns::logDebug("not changed CenterTile:(%d_%d_%d)\n", mapTile.key.level, mapTile.key.x, mapTile.key.y);
    const double distance = cam.getDistance();
    if (distance <= 0) return;
    int level = int(std::ceil(std::log2(kHalfExtent / std::tan(double(cam.fieldOfView) / 2 * M_PI / 180) / distance)));
    if (level <= 0) level = 1;
    const Point2d centre = localToMercator(cam.center->x, cam.center->y);
    Tile centreTile;
    centreTile.SetFromMercator(level, centre.x, centre.y);
    // The map's centre tile follows the view; the window follows its own last centre.
    if (!(centreTile == mapTile)) {
        mapTile.Copy(centreTile);
        ns::logDebug("changed CenterTile:(%d_%d_%d)\n", centreTile.key.level, centreTile.key.x, centreTile.key.y);
    }
    if (centreTile.key == window_) return;
    const int start = config::intValue(config.value, "startlevel"), end = config::intValue(config.value, "endlevel");
    if (level < start || tileSize_ <= 0) return;
    window_ = centreTile.key;
    const int drawLevel = std::min(level, end);
    Tile c, a, b;
    c.SetFromMercator(drawLevel, centre.x, centre.y);
    const Point2d topLeft = localToMercator(viewBox.minX, viewBox.maxY);
    const Point2d bottomRight = localToMercator(viewBox.maxX, viewBox.minY);
    a.SetFromMercator(drawLevel, topLeft.x, topLeft.y);
    b.SetFromMercator(drawLevel, bottomRight.x, bottomRight.y);
    int x0 = a.key.x, x1 = b.key.x, y0 = a.key.y, y1 = b.key.y;
    if (x1 - x0 + 1 > 3) {
        x0 = c.key.x - 1;
        x1 = c.key.x + 1;
    }
    if (y1 - y0 + 1 > 3) {
        y0 = c.key.y - 1;
        y1 = c.key.y + 1;
    }
    const std::string base = url();
    const int urlType = config::intValue(config.value, "urltype");
    const std::size_t ts = std::size_t(tileSize_), rowPixels = ts * 3;
    int q = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const TileKey key{drawLevel, x, y};
            int entry = tileCache->find(key);
            if (entry < 0) {
                DrawTile loading;
                if (!tileCache->loadImage(loading, tileFilePath(base, urlType, drawLevel, x, y))) continue;
                entry = tileCache->isFull() ? tileCache->oldest() : tileCache->append(key);
                if (entry < 0) continue;
                tileCache->replace(entry, key);
                tileCache->entries[std::size_t(entry)].image = std::move(loading.image);
            }
            const ImageRecord* image = tileCache->entries[std::size_t(entry)].image.get();
            // A tile of another size than the layer's would be read past its end.
            if (!image || image->width != ts || image->height != ts) continue;
            const std::size_t v = std::size_t(x - x0), w = std::size_t(y - y0);
            // Opaque RGBA: what GL takes without converting (the tile's own alpha was never shown).
            const std::size_t bpp = image->bytesPerPixel;
            for (std::size_t row = 0; row < ts; ++row) {
                std::uint32_t* dst = &pixels_[(w * ts + row) * rowPixels + v * ts];
                const std::uint8_t* src = &image->pixels[row * ts * bpp];
                for (std::size_t col = 0; col < ts; ++col, src += bpp) dst[col] = rgbaWord(src[0], src[1], src[2]);
            }
            const GlobeTile box(drawLevel, x, y);
            const Point2d lo = mercatorToLocal(box.minX, box.minY), hi = mercatorToLocal(box.maxX, box.maxY);
            const float l = float(lo.x) + offsetX, r = float(hi.x) + offsetX;
            const float bt = float(lo.y) + offsetY, tp = float(hi.y) + offsetY;
            const Vec3f corners[4] = {{l, tp, 0}, {r, tp, 0}, {l, bt, 0}, {r, bt, 0}};
            const float fv = float(v) / 3, fw = float(w) / 3, third = 1.0f / 3;
            const Vec2f tex[4] = {{fv, fw}, {fv + third, fw}, {fv, fw + third}, {fv + third, fw + third}};
            for (int k = 0; k < 4; ++k) {
                const std::size_t at = std::size_t(q) * 4 + std::size_t(k);
                if (at < vertices->size()) {
                    (*vertices)[at] = corners[k];
                    (*texCoords)[at] = tex[k];
                } else {
                    vertices->append(corners[k]);
                    texCoords->append(tex[k]);
                }
            }
            const auto n = std::uint32_t(q * 4);
            const std::uint32_t quad[6] = {n, n + 1, n + 3, n, n + 2, n + 3};
            for (int k = 0; k < 6; ++k) {
                const std::size_t at = std::size_t(q) * 6 + std::size_t(k);
                if (at < indices->size())
                    (*indices)[at] = quad[k];
                else
                    indices->append(quad[k]);
            }
            ++q;
        }
    if (q > 0) {
        indices->resize(std::size_t(q) * 6);
        pixelsChanged_ = true;
        markRenderDirty();
    }
}

void LayerTMS::Draw() {
    if (!ensureGL() || indices->empty() || !map || !map->camera) return;
    if (map->viewRecomputed) UpdateView(map->envelope);
    if (pixelsChanged_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tileSize_ * 3, tileSize_ * 3, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        pixelsChanged_ = false;
    }
    const Camera& cam = *map->camera;
    program->Use();
    glUniformMatrix4fv(mvpMatrixLocation, 1, GL_FALSE, cam.projection->m);
    glUniformMatrix4fv(modelMatrixLocation, 1, GL_FALSE, cam.view->m);
    glUniform3f(centerLocation, cam.center->x, cam.center->y, cam.center->z);
    glEnableVertexAttribArray(GLuint(positionLocation));
    glEnableVertexAttribArray(GLuint(texCoordLocation));
    glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, vertices->data());
    glVertexAttribPointer(GLuint(texCoordLocation), 2, GL_FLOAT, GL_FALSE, 0, texCoords->data());
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(baseMapLocation, 4);
    glDrawElements(GL_TRIANGLES, GLsizei(indices->size()), GL_UNSIGNED_INT, indices->data());
    glActiveTexture(GL_TEXTURE0);
    glDisableVertexAttribArray(GLuint(positionLocation));
    glDisableVertexAttribArray(GLuint(texCoordLocation));
}

}  // namespace indoor
