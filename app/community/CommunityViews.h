#pragma once
// Small pieces the community rows and screens share: labels in the system
// font, text measured as a wrapping label lays it out, the address of a
// server picture, and the times the rows print.

#include <cstdint>
#include <optional>
#include <string>

#include "cg/Geometry.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace community {

// A clear label in the system font of that size (already scaled) and colour.
ui::LabelPtr label(double fontSize, const char* colour);
// The size a label of the system font needs for text within the box; any
// number of lines. An empty text needs no room.
cg::Size textSize(const std::string& text, double fontSize, cg::Size box);
// The text of a record field; "" for a missing or non-text value.
std::string text(const ns::Value& v);
// The address of a picture named by the server: a file key goes to the image
// front end (percent-encoded); a whole http or https address is taken as it
// is; any other scheme, or nothing, gives none.
std::optional<std::string> pictureURL(const ns::Value& key);
// "MM-dd HH:mm" of a time in milliseconds since 1970, whole seconds.
std::string dateText(std::int64_t ms);
// The age of a reply: "刚刚", minutes, hours and days ago, then its date.
std::string ageText(std::int64_t ms, ns::Date now);

// A review delete's reply: done only with code 0 and "status" 0; otherwise
// the alert with the server's message ("删除失败" when it gives none) and false.
bool reviewDeleteDone(const ns::Value& reply);

// The camera for a photo (medium quality, the screens' background pattern),
// presented over from; without a camera the alert "没有找到照相机" instead.
void presentCamera(ui::ViewController& from, std::weak_ptr<ui::ImagePickerControllerDelegate> delegate);

}  // namespace community
