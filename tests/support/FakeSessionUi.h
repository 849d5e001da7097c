#pragma once
// A window for the start-up and shutdown sequence without any window: the
// screen and printers are fixed, the password is what the test sets, and
// every message the session would show is kept in `shown`.

#include "core/Session.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

class FakeSessionUi : public zb::SessionUi {
public:
    QString AskPassword() override { return password; }
    std::optional<QString> ChooseProtection(const QString&) override { return std::nullopt; }
    void UseHelpFile(const QString&) override {}
    zb::ScreenInfo Screen() const override { return {QSize(1920, 1080), QRect(0, 0, 1920, 1040)}; }
    zb::PrinterList Printers() const override { return {{"A"}, "A"}; }
    void ApplyWindowBounds(const zb::WindowBounds&) override {}
    zb::WindowBounds CurrentWindowBounds() const override { return {false, 30, 40, 1100, 720}; }
    void ReleasePages() override {}
    void ShowError(const QString& text) override { shown << text; }
    void ShowInfo(const QString& text) override { shown << text; }
    // The share cannot be reached: end, as the user would who cannot fix it.
    bool AskContinueWithoutShare(const QString& text) override
    {
        shown << text;
        return false;
    }

    QString password;
    QStringList shown;
};
