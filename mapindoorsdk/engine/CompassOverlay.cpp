#include "mapindoorsdk/engine/CompassOverlay.h"

#include <GLES3/gl3.h>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "mapindoorsdk/engine/Map.h"

namespace indoor {

namespace compass_detail {

const char* kVertexShader = R"(
attribute vec2 vPosition;
attribute vec3 vTexCoord;
varying vec3 texCoord;
void main() {
    texCoord = vTexCoord;
    gl_Position = vec4(vPosition, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uCompassImg;
uniform sampler2D uCopyrightImg;
varying vec3 texCoord;
void main() {
    if (texCoord.z < 1.0) gl_FragColor = texture2D(uCompassImg, texCoord.xy);
    else gl_FragColor = texture2D(uCopyrightImg, texCoord.xy);
}
)";

unsigned upload(const ImageRecord& image) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), GLsizei(image.width), GLsizei(image.height), 0, format,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The logo's corner from the compass's: the other side of the same edge.
int logoCorner(int compass) { return compass == 0 ? 2 : compass == 1 ? 3 : compass == 2 ? 0 : 1; }

}  // namespace compass_detail

using namespace compass_detail;

CompassOverlay::CompassOverlay(Map* m)
    : program(std::make_unique<GLProgram>()),
      map(m),
      positions(std::make_unique<Vec2fArray>()),
      texCoords(std::make_unique<Vec3fArray>()),
      indices(std::make_unique<UShortArray>()) {}

CompassOverlay::~CompassOverlay() {
    if (compassTexture) glDeleteTextures(1, &compassTexture);
    if (logoTexture) glDeleteTextures(1, &logoTexture);
}

bool CompassOverlay::setUp() {
    program->Build(kVertexShader, kFragmentShader);
    if (!program->IsValid()) return false;
    positionLocation = program->GetAttribLocation("vPosition");
    texCoordLocation = program->GetAttribLocation("vTexCoord");
    compassImageLocation = program->GetUniformLocation("uCompassImg");
    logoImageLocation = program->GetUniformLocation("uCopyrightImg");
    // The images are read once: a missing one stays missing.
    if (!triedImages_) {
        triedImages_ = true;
        ImageRecord image;
        if (!compassTexture && readImage(image, appGetDataRoot() + "/cache/compass.png.cache")) {
            compassSize = image.width;
            compassTexture = upload(image);
        }
        if (!logoTexture && readImage(image, appGetDataRoot() + "/cache/logo.png.cache")) {
            logoWidth = image.width;
            logoHeight = image.height;
            logoTexture = upload(image);
        }
    }
    // Appended once, not at every frame.
    if (texCoords->empty()) {
        for (float sel : {0.5f, 1.5f})
            for (const Vec3f& t : {Vec3f{0, 0, sel}, Vec3f{1, 0, sel}, Vec3f{0, 1, sel}, Vec3f{1, 1, sel}})
                texCoords->append(t);
        positions->resize(8);
        for (std::uint16_t k : {0, 2, 3, 0, 1, 3, 4, 6, 7, 4, 5, 7}) indices->append(k);
    }
    return true;
}

bool CompassOverlay::cornerBox(int k, float width, float height, Envelope& box) const {
    const Camera* cam = map ? map->camera.get() : nullptr;
    if (!cam || cam->width <= 0 || cam->height <= 0) return false;
    const Envelope open = map->openArea();
    const bool left = k == 0 || k == 1, top = k == 0 || k == 2;
    box.minX = left ? open.minX + marginX : open.maxX - marginX - width;
    box.minY = top ? open.minY + marginY : open.maxY - marginY - height;
    box.maxX = box.minX + width;
    box.maxY = box.minY + height;
    return true;
}

bool CompassOverlay::compassBox(Envelope& box) const {
    // Until the images are read the compass is taken to be there.
    if (triedImages_ && !compassTexture) return false;
    return cornerBox(corner, float(compassSize), float(compassSize), box);
}

bool CompassOverlay::logoBox(Envelope& box) const {
    if (triedImages_ && !logoTexture) return false;
    return cornerBox(logoCorner(corner), float(logoWidth), float(logoHeight), box);
}

void CompassOverlay::placeCompass(int k) {
    corner = k;
    const Camera* cam = map ? map->camera.get() : nullptr;
    Envelope box;
    if (!cam || !cam->up || !cam->eye || !cam->center || positions->size() < 8 ||
        !cornerBox(k, float(compassSize), float(compassSize), box))
        return;
    // Pixels from the top left to the centre-origin, y-up space of the quads.
    const float w = float(cam->width), h = float(cam->height), s = float(compassSize);
    const Vec2f centre{float((box.minX + box.maxX) / 2) - w / 2, h / 2 - float((box.minY + box.maxY) / 2)};
    Mat4 heading, tilt;
    SetRotation(heading, 0, 0, -1, cam->getRotation());
    const Vec3f d{cam->eye->x - cam->center->x, cam->eye->y - cam->center->y, cam->eye->z - cam->center->z};
    const Vec3f u = *cam->up;
    const Vec3f axis{u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x};
    SetRotation(tilt, axis.x, axis.y, axis.z, cam->getPitch());
    const Vec2f offsets[4] = {{-s / 2, s / 2}, {s / 2, s / 2}, {-s / 2, -s / 2}, {s / 2, -s / 2}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f p = transformPoint(tilt, transformPoint(heading, {offsets[i].x, offsets[i].y, 0}));
        (*positions)[std::size_t(i)] = {(centre.x + p.x) / (w / 2), (centre.y + p.y) / (h / 2)};
    }
}

void CompassOverlay::placeLogo(int k) {
    const Camera* cam = map ? map->camera.get() : nullptr;
    Envelope box;
    if (!cam || positions->size() < 8 || !cornerBox(logoCorner(k), float(logoWidth), float(logoHeight), box)) return;
    const float w = float(cam->width), h = float(cam->height), W = float(logoWidth), H = float(logoHeight);
    const Vec2f o{float(box.minX) - w / 2, h / 2 - float(box.maxY)};
    const Vec2f corners[4] = {{o.x, o.y + H}, {o.x + W, o.y + H}, {o.x, o.y}, {o.x + W, o.y}};
    for (int i = 0; i < 4; ++i) (*positions)[std::size_t(4 + i)] = {corners[i].x / (w / 2), corners[i].y / (h / 2)};
}

void CompassOverlay::draw() {
    if (!program->IsValid() && !setUp()) return;
    if (texCoords->empty()) setUp();
    placeCompass(corner);
    placeLogo(corner);
    if (!compassTexture && !logoTexture) return;
    program->Use();
    glEnableVertexAttribArray(GLuint(positionLocation));
    glEnableVertexAttribArray(GLuint(texCoordLocation));
    glVertexAttribPointer(GLuint(positionLocation), 2, GL_FLOAT, GL_FALSE, 0, positions->data());
    glVertexAttribPointer(GLuint(texCoordLocation), 3, GL_FLOAT, GL_FALSE, 0, texCoords->data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, logoTexture);
    glUniform1i(logoImageLocation, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, compassTexture);
    glUniform1i(compassImageLocation, 1);
    glActiveTexture(GL_TEXTURE0);
    // A quad whose image is missing is left out rather than drawn black.
    const auto* all = static_cast<const std::uint16_t*>(indices->data());
    if (compassTexture) glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, all);
    if (logoTexture) glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, all + 6);
    glDisableVertexAttribArray(GLuint(positionLocation));
    glDisableVertexAttribArray(GLuint(texCoordLocation));
}

}  // namespace indoor
