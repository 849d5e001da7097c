#pragma once
// Key input for the GUI tests. Events go straight to the target widget, so
// they work on the offscreen platform whether or not its window is active;
// press and release are both sent, as a real keyboard does.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QtTest/QtTest>

namespace Keys {

// Presses and releases one key on the target. text is what the key types
// (empty for keys that type nothing, such as the arrows or F-keys).
inline void Send(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// The same key with Ctrl held (Strg+O, Strg+S...).
inline void SendCtrl(QWidget* target, int key) { Send(target, key, Qt::ControlModifier); }

// Types the text one character at a time; each event carries its character,
// so umlauts, "ß" and "€" arrive as typed (QTest::keyClicks cannot send them).
inline void Type(QWidget* target, const QString& text)
{
    for (QChar c : text)
        Send(target, 0, Qt::NoModifier, QString(c));
}

// Presses and releases the key through QTest as a spontaneous event: unlike
// Send, this goes through the shortcut map first, so QShortcut and QAction
// shortcuts (F5, Strg+S...) of the target's window fire when it is active.
inline void Shortcut(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

} // namespace Keys
