#pragma once
// A row of rating symbols (stars, or the caller's pictures such as faces)
// showing any score from 0 to their number, fractions included, with an
// optional title at its left and score label at its right. While selectable
// a touch or a drag over a symbol sets the score: the touched symbol and
// those before it fill.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/StarView.h"
#include "ui/Label.h"
#include "ui/View.h"

class StarsView : public ui::View {
    ZEL_VIEW(StarsView, ui::View)
public:
    // w x h symbols s apart, n of them, every one full until a score is set.
    static std::shared_ptr<StarsView> createWithStarSize(cg::Size size, double space, int number);
    // Also a score label right of the symbols showing "%.1f" of score.
    static std::shared_ptr<StarsView> createWithStarSize(cg::Size size, double space, int number, double score);
    // A title in the first titleSpace points; the symbols after it.
    static std::shared_ptr<StarsView> createWithStarTitle(const std::string& title, double titleSpace, cg::Size size,
                                                          double space, int number);
    // The same with the pictures "<image>_yes.png" and "<image>_no.png".
    static std::shared_ptr<StarsView> createWithStarTitle(const std::string& title, double titleSpace, cg::Size size,
                                                          double space, int number, const std::string& image);

    double score() const { return score_; }
    // Limited to 0...n; the label (if any) shows the value as given.
    void setScore(double score);
    bool selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool supportDecimal() const { return supportDecimal_; }
    void setSupportDecimal(bool on) { supportDecimal_ = on; }
    const std::string& starID() const { return starID_; }
    void setStarID(std::string id) { starID_ = std::move(id); }
    const std::string& starScore() const { return starScore_; }
    void setStarScore(std::string s) { starScore_ = std::move(s); }

    const std::vector<std::shared_ptr<StarView>>& starViewArr() const { return starViewArr_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& scoreLabel() const { return scoreLabel_; }

    // x in the view's own coordinates, as one touch gives it.
    void handleTouchAt(double x);

    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    void build(cg::Size size, double space, int number, double left, const std::optional<std::string>& image);
    void handleTouches(const ui::TouchSet& touches);

    std::vector<std::shared_ptr<StarView>> starViewArr_;
    double score_ = 0;
    bool selectable_ = true;
    bool supportDecimal_ = false;
    std::string starID_, starScore_;
    ui::LabelPtr titleLabel_, scoreLabel_;
};

using StarsViewPtr = std::shared_ptr<StarsView>;
