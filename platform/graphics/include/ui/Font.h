#pragma once
// UIFont on Pango and fontconfig. A font is an immutable object shared by
// pointer; nil is nullptr. Names resolve through resources/fonts.conf, which
// maps the faces the program names onto the fonts installed with it (Noto Sans
// CJK SC, DejaVu Sans, DejaVu Sans Mono); a name it does not know gives nil.
// The system font is Noto Sans CJK SC (Latin and Chinese), with DejaVu Sans
// for anything it lacks. Sizes are points (one unit at scale 1).

#include <memory>
#include <string>
#include <string_view>

#include "ns/Object.h"

namespace ui {

// UIFontWeight values.
namespace FontWeight {
inline constexpr double UltraLight = -0.8;
inline constexpr double Thin = -0.6;
inline constexpr double Light = -0.4;
inline constexpr double Regular = 0;
inline constexpr double Medium = 0.23;
inline constexpr double Semibold = 0.3;
inline constexpr double Bold = 0.4;
inline constexpr double Heavy = 0.56;
inline constexpr double Black = 0.62;
}  // namespace FontWeight

class Font;
using FontPtr = std::shared_ptr<Font>;

class Font : public ns::Object {
    ZEL_OBJECT(Font, ns::Object)
public:
    static FontPtr systemFontOfSize(double size);
    static FontPtr boldSystemFontOfSize(double size);
    static FontPtr italicSystemFontOfSize(double size);
    static FontPtr systemFontOfSize(double size, double weight);
    static FontPtr monospacedDigitSystemFontOfSize(double size, double weight = FontWeight::Regular);
    // nullptr for a face that neither fonts.conf nor the installed fonts know.
    static FontPtr fontWithName(std::string_view name, double size);
    // UIFont's body text style: the system font at 17 points.
    static FontPtr preferredBodyFont() { return systemFontOfSize(17); }

    FontPtr fontWithSize(double size) const;
    // The same face with digits of one width (the number-spacing feature).
    FontPtr fontWithMonospacedDigits() const;

    const std::string& fontName() const { return name_; }
    const std::string& familyName() const { return family_; }
    double pointSize() const { return size_; }
    double weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    bool hasMonospacedDigits() const { return monoDigits_; }
    // From the face's metrics: ascender above the baseline (positive),
    // descender below it (negative), lineHeight = ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double leading() const { return 0; }
    double lineHeight() const;

    bool operator==(const Font& o) const {
        return name_ == o.name_ && size_ == o.size_ && weight_ == o.weight_ && italic_ == o.italic_ &&
               monoDigits_ == o.monoDigits_;
    }

    // The family the text system asks fontconfig for (a name fonts.conf resolves).
    const std::string& pangoFamily() const { return pangoFamily_; }

private:
    static FontPtr make(std::string name, std::string family, std::string pangoFamily, double size, double weight,
                        bool italic, bool mono);
    void loadMetrics() const;

    std::string name_, family_, pangoFamily_;
    double size_ = 12, weight_ = 0;
    bool italic_ = false, monoDigits_ = false;
    mutable bool metricsLoaded_ = false;
    mutable double ascender_ = 0, descender_ = 0, lineHeight_ = 0;
};

// Sets fontconfig up on the program's fonts.conf now instead of at the first
// text. Another library with fonts of its own (GTK under the web engine) calls
// this before it starts: fontconfig is set up once per process, and whoever
// comes first chooses its configuration.
void startTextSystem();

}  // namespace ui
