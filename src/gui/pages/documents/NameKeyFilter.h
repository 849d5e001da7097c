#pragma once
// Swallows the characters that may not be typed into a folder or file name
// of the documents page: * . / : | ~ and the backslash. Other characters
// (and pasted text) pass; the dialogs check the whole name on saving.

#include <QObject>

namespace zb {

class TNameKeyFilter : public QObject {
public:
    using QObject::QObject;
    static bool IsRefused(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zb
