#include "app/widgets/RichTextLabel.h"

#include <cctype>
#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Value.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(RichTextLabel)

namespace rich_text_detail {

struct Style {
    double size;
    ui::Color color;
    int bold = 0;
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The attributes of a tag's text after its name: name=value pairs, the value
// quoted with ' or " or running to the next blank. A name without value is
// kept with an empty one.
std::vector<std::pair<std::string, std::string>> attributes(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    auto blank = [&](std::size_t k) { return k < s.size() && std::isspace(static_cast<unsigned char>(s[k])); };
    while (i < s.size()) {
        while (blank(i) || (i < s.size() && s[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < s.size() && s[i] != '=' && !blank(i)) ++i;
        std::string name = lower(s.substr(nameStart, i - nameStart));
        while (blank(i)) ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (blank(i)) ++i;
            if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
                const char quote = s[i++];
                const std::size_t end = s.find(quote, i);
                value = std::string(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
                i = end == std::string_view::npos ? s.size() : end + 1;
            } else {
                const std::size_t start = i;
                while (i < s.size() && !blank(i)) ++i;
                value = std::string(s.substr(start, i - start));
            }
        }
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// A colour value; in a malformed one ("color='#eeb428'") the last "#" code.
std::optional<ui::Color> colorOf(const std::string& value) {
    if (auto c = qorinColor::colorWithHexString(value)) return c;
    const std::size_t hash = value.rfind('#');
    if (hash == std::string::npos) return std::nullopt;
    std::size_t end = hash + 1;
    while (end < value.size() && std::isxdigit(static_cast<unsigned char>(value[end]))) ++end;
    return qorinColor::colorWithHexString(value.substr(hash, end - hash));
}

std::optional<double> sizeOf(const std::string& value) {
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))) return std::nullopt;
    const double size = ns::Value(value).doubleValue();
    return size > 0 && size <= 200 ? std::optional<double>(size) : std::nullopt;
}

ui::TextAlignment alignmentOf(const std::string& value, ui::TextAlignment fallback) {
    const std::string v = lower(value);
    if (v == "left") return ui::TextAlignment::Left;
    if (v == "right") return ui::TextAlignment::Right;
    if (v == "center" || v == "centre") return ui::TextAlignment::Center;
    if (v == "justify") return ui::TextAlignment::Justified;
    return fallback;
}

std::string decodeEntities(std::string_view s) {
    static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},    {"&gt;", ">"},   {"&amp;", "&"},
                                                                    {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&')
            for (const auto& [name, text] : kEntities)
                if (s.substr(i, std::char_traits<char>::length(name)) == name) {
                    out += text;
                    i += std::char_traits<char>::length(name);
                    done = true;
                    break;
                }
        if (!done) out += s[i++];
    }
    return out;
}

class Builder {
public:
    Builder(double size, const ui::Color& color) { styles_.push_back({size, color, 0}); }

    void text(std::string_view raw) {
        const std::string s = decodeEntities(raw);
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = s.find('\n', start);
            const std::string_view piece = std::string_view(s).substr(start, nl == std::string::npos ? nl : nl - start);
            if (!piece.empty()) {
                if (!current_)
                    current_ = RichTextLabel::Paragraph{aligns_.empty() ? ui::TextAlignment::Left : aligns_.back(), {}};
                current_->text.append(piece, attributes());
                justClosed_ = false;
            }
            if (nl == std::string::npos) break;
            lineBreak();
            start = nl + 1;
        }
    }
    // A line ends; after a paragraph's end the first one only ends its line.
    void lineBreak() {
        if (current_) {
            close();
        } else if (justClosed_) {
            justClosed_ = false;
        } else {
            out_.push_back({aligns_.empty() ? ui::TextAlignment::Left : aligns_.back(), {}});
        }
    }
    void openParagraph(ui::TextAlignment a) {
        if (current_) close();
        aligns_.push_back(a);
        justClosed_ = false;
    }
    void closeParagraph() {
        if (aligns_.empty()) return;  // a stray </p>
        if (current_) close();
        aligns_.pop_back();
        justClosed_ = true;
    }
    void openFont(const std::vector<std::pair<std::string, std::string>>& attrs) {
        Style s = styles_.back();
        for (const auto& [name, value] : attrs) {
            if (name == "size") {
                if (auto size = sizeOf(value)) s.size = *size;
            } else if (name == "color") {
                if (auto c = colorOf(value)) s.color = *c;
            }
        }
        styles_.push_back(s);
    }
    void closeFont() {
        if (styles_.size() > 1) styles_.pop_back();
    }
    void bold(bool on) {
        if (on)
            ++styles_.back().bold;
        else if (styles_.back().bold > 0)
            --styles_.back().bold;
    }
    std::vector<RichTextLabel::Paragraph> finish() {
        if (current_) close();
        return std::move(out_);
    }

private:
    ui::TextAttributes attributes() const {
        const Style& s = styles_.back();
        ui::TextAttributes a;
        a.font = s.bold > 0 ? ui::Font::boldSystemFontOfSize(s.size) : ui::Font::systemFontOfSize(s.size);
        a.foregroundColor = s.color;
        return a;
    }
    void close() {
        out_.push_back(std::move(*current_));
        current_.reset();
    }

    std::vector<Style> styles_;
    std::vector<ui::TextAlignment> aligns_;
    std::optional<RichTextLabel::Paragraph> current_;
    std::vector<RichTextLabel::Paragraph> out_;
    bool justClosed_ = false;
};

}  // namespace rich_text_detail

std::vector<RichTextLabel::Paragraph> RichTextLabel::parse(const std::string& markup, double fontSize,
                                                           const ui::Color& color) {
    using namespace rich_text_detail;
    Builder b(fontSize, color);
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t lt = markup.find('<', i);
        if (lt == std::string::npos) {
            b.text(std::string_view(markup).substr(i));
            break;
        }
        const std::size_t gt = markup.find('>', lt + 1);
        // A "<" that opens no tag is text.
        if (gt == std::string::npos) {
            b.text(std::string_view(markup).substr(i));
            break;
        }
        if (lt > i) b.text(std::string_view(markup).substr(i, lt - i));
        std::string_view tag = std::string_view(markup).substr(lt + 1, gt - lt - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd])) && tag[nameEnd] != '/')
            ++nameEnd;
        const std::string name = lower(tag.substr(0, nameEnd));
        const auto attrs = attributes(tag.substr(nameEnd));
        if (name == "font") {
            closing ? b.closeFont() : b.openFont(attrs);
        } else if (name == "p") {
            if (closing) {
                b.closeParagraph();
            } else {
                ui::TextAlignment a = ui::TextAlignment::Left;
                for (const auto& [n, v] : attrs)
                    if (n == "align") a = alignmentOf(v, a);
                b.openParagraph(a);
            }
        } else if (name == "b") {
            b.bold(!closing);
        } else if (name == "br" && !closing) {
            b.lineBreak();
        }
        // Any other tag is dropped, its text kept.
        i = gt + 1;
    }
    return b.finish();
}

void RichTextLabel::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setContentMode(ui::ViewContentMode::Redraw);
}

void RichTextLabel::setText(std::string markup) {
    markup_ = std::move(markup);
    reparse();
}

void RichTextLabel::setFontSize(double size) {
    if (size <= 0) return;
    fontSize_ = size;
    reparse();
}

void RichTextLabel::setTextColor(const ui::Color& color) {
    color_ = color;
    reparse();
}

void RichTextLabel::setLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    setNeedsDisplay();
}

void RichTextLabel::reparse() {
    paragraphs_ = parse(markup_, fontSize_, color_);
    setNeedsDisplay();
}

std::string RichTextLabel::plainText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs_.size(); ++i) out += (i ? "\n" : "") + paragraphs_[i].text.string();
    return out;
}

double RichTextLabel::paragraphHeight(const Paragraph& p, double width) const {
    // An empty line is as high as a line of the default font.
    if (p.text.string().empty()) return std::ceil(ui::Font::systemFontOfSize(fontSize_)->lineHeight());
    return std::ceil(p.text.boundingRectWithSize({width, 1e6}, ui::StringDrawingUsesLineFragmentOrigin).size.height);
}

cg::Size RichTextLabel::sizeThatFits(cg::Size size) const {
    const double width = size.width > 0 ? size.width : bounds().size.width;
    double h = 0;
    for (std::size_t i = 0; i < paragraphs_.size(); ++i)
        h += (i ? lineSpacing_ : 0) + paragraphHeight(paragraphs_[i], width);
    return {width, h};
}

cg::Size RichTextLabel::optimumSize() const { return sizeThatFits(bounds().size); }

void RichTextLabel::drawRect(const cg::Rect& rect) {
    (void)rect;
    const double width = bounds().size.width;
    double y = 0;
    for (const Paragraph& p : paragraphs_) {
        const double h = paragraphHeight(p, width);
        if (!p.text.string().empty()) {
            ui::AttributedString line = p.text;
            ui::ParagraphStyle style;
            style.alignment = p.alignment;
            ui::TextAttributes a;
            a.paragraphStyle = style;
            line.addAttributes(a, {0, line.length()});
            line.drawWithRect({0, y, width, h}, ui::StringDrawingUsesLineFragmentOrigin);
        }
        y += h + lineSpacing_;
        if (y > bounds().size.height) break;
    }
}
