#include "mapindoorsdk/api/SWCPlusToOc.h"

#include <cmath>

#include "cg/Image.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "mapindoorsdk/engine/Objects.h"
#include "ui/Image.h"

namespace sw_convert {

std::uint64_t packed(const std::optional<ui::Color>& c) {
    if (!c) return 0;
    auto lane = [](double v) { return std::uint64_t(std::lround(v * 255)) & 0xffff; };
    return lane(c->red()) | (lane(c->green()) << 16) | (lane(c->blue()) << 32);
}

}  // namespace sw_convert

std::shared_ptr<SWMark> SWCPlusToOc::ConvertMark(const indoor::ImageLabel& r) {
    auto m = SWMark::create();
    m->nFID = r.id;
    indoor::appLocalToMercator(r.position.x, r.position.y, &m->xPos, &m->yPos);
    m->zPos = r.position.z;
    if (!r.text.empty()) m->Text = r.text;
    return m;
}

std::shared_ptr<SWPolygon> SWCPlusToOc::ConvertPolygon(const indoor::Polygon& p) {
    auto g = SWPolygon::create();
    g->nFID = p.id;
    const std::uint64_t code = p.colorCode();
    g->Color = ui::Color::colorWithRed(double(code & 0xffff) / 255, double((code >> 16) & 0xffff) / 255,
                                       double((code >> 32) & 0xffff) / 255, 1);
    if (p.label) {
        auto m = SWMark::create();
        if (!p.label->text.empty()) {
            g->Text = p.label->text;
            m->Text = p.label->text;
        }
        m->nFID = p.label->id;
        m->nImageSize = long(p.label->size);
        g->Mark = m;
    }
    for (const auto& v : p.points) {
        auto pt = SWPoint::create();
        indoor::appLocalToMercator(v.x, v.y, &pt->xPos, &pt->yPos);
        pt->zPos = v.z;
        g->AddPoint(pt);
    }
    return g;
}

std::unique_ptr<indoor::ImageLabel> SWCPlusToOc::ConvertOcMark(const SWMark& k) {
    auto r = std::make_unique<indoor::ImageLabel>();
    r->kind = 5;
    r->id = std::uint32_t(k.nFID);
    double wx = 0, wy = 0, lx = 0, ly = 0;
    indoor::appScreenToMercator(int(k.xPos), int(k.yPos), &wx, &wy);
    indoor::appMercatorToLocal(wx, wy, &lx, &ly);
    r->position = {float(lx), float(ly), 0};
    if (!k.ImageName.empty()) {
        auto image = ui::Image::imageNamed(k.ImageName);
        if (!image || !image->CGImage() || int(image->size().width) > 36 || int(image->size().height) > 36)
            return nullptr;
        const auto& cg = image->CGImage();
        const auto rgba = cg->copyRGBA();
        indoor::Dictionary::getDictionary()->addImage(k.ImageName, rgba.data(), int(cg->width()), int(cg->height()));
        r->imageName = k.ImageName;
        r->size = r->width = float(cg->width());
        r->height = float(cg->height());
        r->charWidth = float(cg->width());
        r->charHeight = float(cg->height());
    } else {
        auto image = ui::Image::imageNamed("mark.png");
        if (image && (int(image->size().width) > 36 || int(image->size().height) > 36)) return nullptr;
        r->imageName = "mark.png";
        r->size = 36;
        if (image && image->CGImage()) {
            const auto& cg = image->CGImage();
            const auto rgba = cg->copyRGBA();
            indoor::Dictionary::getDictionary()->addImage("mark.png", rgba.data(), int(cg->width()), int(cg->height()));
            r->width = float(cg->width());
            r->height = float(cg->height());
        }
    }
    r->text = k.Text;
    r->imageVisible = true;
    r->fontSize = 30;
    r->newlineChar = 0;
    r->newlineIndex = int(k.NewLineCharIndex);
    r->fillText = k.bFillText;
    r->onGround = k.bOnGround;
    r->color = {1, 1, 1, 1};
    r->halign = 0;
    r->valign = 2;
    return r;
}

std::unique_ptr<indoor::Polygon> SWCPlusToOc::ConvertOcPolygon(const SWPolygon& g) {
    auto p = std::make_unique<indoor::Polygon>();
    p->id = std::uint32_t(g.nFID);
    p->setColorCode(sw_convert::packed(g.Color));
    p->color.w = 0;
    auto label = std::make_unique<indoor::ImageLabel>();
    if (g.Mark) {
        label->id = std::uint32_t(g.Mark->nFID);
        label->size = float(g.Mark->nImageSize);
        label->text = g.Mark->Text;
    }
    label->imageVisible = true;
    label->onGround = true;
    label->halign = 2;
    label->valign = 2;
    label->textChanged = true;
    p->label = label.release();
    for (const auto& pt : g.Points()) {
        // World Mercator, as a found polygon gives it.
        double lx = 0, ly = 0;
        indoor::appMercatorToLocal(pt->xPos, pt->yPos, &lx, &ly);
        p->addPoint({lx, ly, pt->zPos});
    }
    return p;
}

std::unique_ptr<indoor::LineString> SWCPlusToOc::ConverOcLineString(const SWLineString& s) {
    auto l = std::make_unique<indoor::LineString>();
    for (const auto& pt : s.Points()) {
        double x = 0, y = 0;
        indoor::appLonLatToLocal(pt->xPos, pt->yPos, &x, &y);
        l->addPoint({double(float(x)), double(float(y)), 0});
    }
    l->color = {1, 0, 0, 1};
    l->lineColor = {1, 1, 1, 1};
    l->lineWidth = 5;
    l->lineStyle = 0;
    return l;
}

std::unique_ptr<indoor::Object> SWCPlusToOc::EmptyRecord(int kind) {
    switch (kind) {
        case 0:
            return std::make_unique<indoor::Label>();
        case 1:
            return std::make_unique<indoor::ImageLabel>();
        case 2:
            return std::make_unique<indoor::LineString>();
        case 3:
            return std::make_unique<indoor::Polygon>();
        case 4:
            return std::make_unique<indoor::Building>();
        default:
            return nullptr;
    }
}

std::shared_ptr<SWGeometry> SWCPlusToOc::ConvertFound(const indoor::Object* o) {
    if (!o) return nullptr;
    std::shared_ptr<SWGeometry> g;
    if (o->getType() == 1)
        g = ConvertMark(*static_cast<const indoor::ImageLabel*>(o));
    else if (o->getType() == 3)
        g = ConvertPolygon(*static_cast<const indoor::Polygon*>(o));
    if (g) g->nType = o->getType();
    return g;
}

std::unique_ptr<indoor::Object> SWCPlusToOc::RecordOf(const SWGeometry& g, Target target) {
    switch (g.nType) {
        case 0:
            if (target == Target::Overlay)
                if (auto* m = dynamic_cast<const SWMark*>(&g)) return ConvertOcMark(*m);
            return EmptyRecord(0);
        case 1:
            if (target == Target::FloorLayer)
                if (auto* m = dynamic_cast<const SWMark*>(&g)) return ConvertOcMark(*m);
            return EmptyRecord(1);
        case 2:
            if (target == Target::Overlay)
                if (auto* l = dynamic_cast<const SWLineString*>(&g)) return ConverOcLineString(*l);
            return EmptyRecord(2);
        case 3:
            if (target != Target::BaseLayer)
                if (auto* p = dynamic_cast<const SWPolygon*>(&g)) return ConvertOcPolygon(*p);
            return EmptyRecord(3);
        case 4:
            return EmptyRecord(4);
        default:
            return nullptr;
    }
}

