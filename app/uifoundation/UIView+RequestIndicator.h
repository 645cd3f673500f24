#pragma once
// UIView(RequestIndicator): a translucent grey veil with a spinner over a
// view (the request veil, over all of it) or over part of it (the progress
// veil, which can trade its spinner for a progress bar). The veils keep no
// state of their own; they are found again by tag inside the view.

#include <optional>
#include <string>

#include "cg/Geometry.h"
#include "ui/View.h"

namespace RequestIndicator {

inline constexpr long kRequestVeilTag = 100000;
inline constexpr long kRequestSpinnerTag = 100001;
inline constexpr long kProgressVeilTag = 100010;
inline constexpr long kProgressSpinnerTag = 100011;
inline constexpr long kProgressLabelTag = 100012;
inline constexpr long kProgressBarTag = 100013;

// Nothing when the view already has a request veil.
void showRequestIndicator(ui::View& view, const std::optional<std::string>& text);
void hideRequestIndicator(ui::View& view);

// Nothing when the view already has a progress veil.
void showProgressIndicator(ui::View& view, const std::optional<std::string>& text, const cg::Rect& frame);
void hideProgressIndicator(ui::View& view);
ui::ViewPtr getProgressIndicator(ui::View& view);
// The first call replaces the spinner by a bar; later ones move the bar.
// Nothing without a progress veil.
void setProgress(ui::View& view, float progress);
// Moves the progress veil and centres its content again.
void setProgressRect(ui::View& view, const cg::Rect& rect);

}  // namespace RequestIndicator
