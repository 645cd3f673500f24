#pragma once
// Helpers any screen may use: the form validators, hiding and showing the
// tab bar, weekday names, images by name, and the local logout.
//
// Operations that look at the screen take it as their first argument; the
// others do not need one. All run on the main thread.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Value.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

namespace qorinUIViewController {

// Validators: true when the whole text matches the field's pattern. A
// missing text (nullopt) never matches; an empty one only where the
// pattern accepts it (the passport number).
bool mailJudgeWithString(std::optional<std::string_view> text);
// 18 characters (17 digits or '*', then a digit or X/x), or 15 digits.
bool identyCardJudgeWithString(std::optional<std::string_view> text);
// Up to 14 letters or digits; false from 16 characters on.
bool huzhaoCardJudgeWithString(std::optional<std::string_view> text);
bool usernameJudgeWithString(std::optional<std::string_view> text);
bool mobileJudgeWithString(std::optional<std::string_view> text);
bool ticketJudgeWithString(std::optional<std::string_view> text);
bool validateCodeJudgeWithString(std::optional<std::string_view> text);
bool codeJudgeWithString(std::optional<std::string_view> text);
// 2 to 10 Chinese characters.
bool realnameJudgeWithString(std::optional<std::string_view> text);
bool pwdJudgeWithString(std::optional<std::string_view> text);
bool letterOrNumJudgeWithString(std::optional<std::string_view> text);
bool checkinJudgeWithString(std::optional<std::string_view> text);
bool seatJudgeWithString(std::optional<std::string_view> text);
bool cabinJudgeWithString(std::optional<std::string_view> text);
bool otherCardJudgeWithString(std::optional<std::string_view> text);
bool engnameJudgeWithString(std::optional<std::string_view> text);
// A four-digit text that is no e-mail, user name, password, mobile or
// identity-card number gets the message box "验证码输入错误，请重新输入".
void validateInfoWithString(std::optional<std::string_view> text);

// The screen's tab-bar controller's bar hidden (its content view grown by
// the bar's height) or shown again; nothing when already so, or when the
// controller's view has no content view besides the bar.
void hiddenTabbar(const ui::ViewController& screen);
void showTabbar(const ui::ViewController& screen);

// "星期一" ... "星期日" for a "yyyy-MM-dd" text read on an English-language
// device; another language's formatted name as it is; nullopt for a text
// that is no date.
std::optional<std::string> weekFromDate(std::string_view date);

// The bundle image named after the first two characters with ".png" (an
// airline's logo); nullptr for a shorter text or a missing image.
ui::ImagePtr getFlightIncWithName(std::string_view name);
// The bundle's file of that name and type, read past the image cache.
ui::ImagePtr imageName(std::string_view name, std::string_view type);
// home/documents/fileName.
std::string getPathFileWithFileName(std::string_view fileName);

// A message box with the error's "pmessage" and one "确定" button, tagged
// 10000 when "pcode" is 2.
void handleCommonError(const ns::Value& error);
// 10000 for 10000, else 0.
long alertViewTag(long tag);
// Presents the login screen full screen with the flip transition. The
// screen is found by class name; nothing happens while it is not registered.
void againLogin(ui::ViewController& screen);

// The local logout: the one whole logout of LocalDataManager, as every road
// to a logout runs it.
void logOutSystem();
void logoutWeibo();

}  // namespace qorinUIViewController
