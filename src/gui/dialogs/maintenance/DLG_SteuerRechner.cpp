/*
 * Computes tax from an amount typed as gross or net at a rate chosen or typed, and draws the three
 * resulting amounts into a fixed-size image. Build creates the widgets and wires every amount
 * edit, rate change and check box click to Recompute. Recompute hands the raw texts to
 * BerechneSteuerTexte and passes its three strings to DrawResult. DrawResult keeps the label/value
 * pairs in FLines, where ResultLines reads them, and paints them into the pixmap shown by
 * Image_Result. Key presses in the amount and rate edits go through eventFilter first, which lets
 * only digits and a comma in.
 */
#include "gui/dialogs/maintenance/DLG_SteuerRechner.h"

#include "core/maintenance/SteuerRechnung.h"
#include "gui/HelpViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

namespace {
// Size of both the result label and the pixmap DrawResult paints, so the picture fills the label
// exactly.
constexpr int kImageWidth = 138;
constexpr int kImageHeight = 85;
} // namespace

TDLG_SteuerRechner::TDLG_SteuerRechner(QWidget* parent)
    : QDialog(parent)
{
    // Build connects textChanged and editTextChanged, so clear() and setEditText() below would
    // call Recompute before both check boxes are set. FLocked makes those calls return, and the
    // single Recompute at the end draws the first result.
    FLocked = true;
    Build();
    Edit_Betrag->clear();
    CheckBox_Brutto->setChecked(true);
    CheckBox_Netto->setChecked(false);
    ComboBox_Steuersatz->setEditText(QStringLiteral("0,00"));
    FLocked = false;
    Recompute();
}

void TDLG_SteuerRechner::Build()
{
    setObjectName(QStringLiteral("DLG_SteuerRechner"));
    setWindowTitle(QStringLiteral("Steuer-Rechner"));

    auto* headline = new QLabel(QStringLiteral("Mehrwert- bzw. Umsatzsteuer berechnen"), this);
    QFont hf = headline->font();
    hf.setPixelSize(16);
    headline->setFont(hf);
    headline->setStyleSheet(QStringLiteral("color: #2C589A;"));
    auto* note = new QLabel(QStringLiteral("Ermitteln Sie wahlweise den Brutto- (mit Mwst) oder Nettobetrag (ohne Mwst) "
                                           "zum gewählten Steuersatz. Der Steuerbetrag wird ebenfalls berechnet."),
                            this);
    note->setWordWrap(true);

    auto* labelBetrag = new QLabel(QStringLiteral("Betrag:"), this);
    Edit_Betrag = new QLineEdit(this);
    Edit_Betrag->setObjectName(QStringLiteral("Edit_Betrag"));
    Edit_Betrag->setAlignment(Qt::AlignRight);
    Edit_Betrag->setMaxLength(12);
    labelBetrag->setBuddy(Edit_Betrag);

    CheckBox_Brutto = new QCheckBox(QStringLiteral("Brutto"), this);
    CheckBox_Brutto->setObjectName(QStringLiteral("CheckBox_Brutto"));
    CheckBox_Brutto->setToolTip(QStringLiteral("Betrag mit MwSt"));
    CheckBox_Netto = new QCheckBox(QStringLiteral("Netto"), this);
    CheckBox_Netto->setObjectName(QStringLiteral("CheckBox_Netto"));
    CheckBox_Netto->setToolTip(QStringLiteral("Betrag ohne MwSt"));

    auto* labelSatz = new QLabel(QStringLiteral("Steuersatz:"), this);
    ComboBox_Steuersatz = new QComboBox(this);
    ComboBox_Steuersatz->setObjectName(QStringLiteral("ComboBox_Steuersatz"));
    ComboBox_Steuersatz->setEditable(true);
    // The listed rates are only suggestions; NoInsert keeps a typed rate out of the list. Five
    // characters fit a rate such as "19,00".
    ComboBox_Steuersatz->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Steuersatz->addItems({QStringLiteral("0,00"), QStringLiteral("7,00"), QStringLiteral("16,00"),
                                   QStringLiteral("19,00")});
    ComboBox_Steuersatz->lineEdit()->setMaxLength(5);
    labelSatz->setBuddy(ComboBox_Steuersatz);

    Image_Result = new QLabel(this);
    Image_Result->setObjectName(QStringLiteral("Image_Result"));
    Image_Result->setFixedSize(kImageWidth, kImageHeight);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    // With autoDefault off, neither button becomes the default when it gets focus, so Return in
    // the amount or rate edit presses neither Help nor Close.
    Button_Help->setAutoDefault(false);
    Button_Close = new QPushButton(QStringLiteral("Schließen"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setToolTip(QStringLiteral("Dialog schließen (Esc)"));
    Button_Close->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(labelBetrag, 0, 0);
    grid->addWidget(Edit_Betrag, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), 0, 2);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(CheckBox_Brutto);
    kinds->addWidget(CheckBox_Netto);
    kinds->addStretch(1);
    grid->addLayout(kinds, 1, 1, 1, 2);
    grid->addWidget(labelSatz, 2, 0);
    grid->addWidget(ComboBox_Steuersatz, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);

    auto* body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addSpacing(12);
    body->addWidget(Image_Result, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headline);
    layout->addWidget(note);
    layout->addSpacing(8);
    layout->addLayout(body);
    layout->addStretch(1);
    layout->addLayout(buttons);

    Edit_Betrag->installEventFilter(this);
    // The filter sits on the combo's inner line edit, since that widget, not the combo, receives
    // the key presses.
    ComboBox_Steuersatz->lineEdit()->installEventFilter(this);

    connect(Edit_Betrag, &QLineEdit::textChanged, this, &TDLG_SteuerRechner::Recompute);
    connect(ComboBox_Steuersatz, &QComboBox::editTextChanged, this, &TDLG_SteuerRechner::Recompute);
    // The two check boxes work as a pair: a click on either chooses it.
    connect(CheckBox_Brutto, &QCheckBox::clicked, this, [this] {
        // clicked arrives after Qt has toggled the box, so a click on the box that is already
        // checked would leave neither checked; setting both states here undoes that.
        CheckBox_Brutto->setChecked(true);
        CheckBox_Netto->setChecked(false);
        Recompute();
    });
    connect(CheckBox_Netto, &QCheckBox::clicked, this, [this] {
        CheckBox_Netto->setChecked(true);
        CheckBox_Brutto->setChecked(false);
        Recompute();
    });
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDLG_SteuerRechner::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two watched edits are filtered; every other event goes to the base
    // class unchanged.
    if (event->type() == QEvent::KeyPress
        && (watched == Edit_Betrag || watched == ComboBox_Steuersatz->lineEdit())) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without a character (arrows, Delete, Tab...) pass; of the
        // characters only digits, the comma and Backspace do, and a point
        // becomes a comma.
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab)
            return QDialog::eventFilter(watched, event);
        // Ctrl combinations pass, so shortcuts such as copy, paste and select all keep working in
        // the edits.
        if (key->modifiers() & Qt::ControlModifier)
            return QDialog::eventFilter(watched, event);
        // The point itself is swallowed and a comma is inserted at the cursor, so typing "19.5"
        // leaves "19,5". The insert emits textChanged, so Recompute still runs.
        if (text == QLatin1String(".")) {
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
        if (text.size() == 1 && ((text.at(0).unicode() >= '0' && text.at(0).unicode() <= '9') || text == QLatin1String(",")))
            return QDialog::eventFilter(watched, event);
        // Any other key with a character, such as a letter, a minus or a blank, is dropped.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDLG_SteuerRechner::Recompute()
{
    if (FLocked)
        return;
    const bool brutto = CheckBox_Brutto->isChecked();
    // With neither box checked, all three amounts show kSteuerLeer and no computation is made.
    if (!brutto && !CheckBox_Netto->isChecked()) {
        const QString leer = QString::fromLatin1(zb::kSteuerLeer);
        DrawResult(leer, leer, leer);
        return;
    }
    // Both texts go over as typed; currentText of the editable combo is the text in its edit.
    // brutto tells BerechneSteuerTexte which kind the amount is, and it returns all three amounts
    // as text.
    const zb::TSteuerTexte t = zb::BerechneSteuerTexte(Edit_Betrag->text(), ComboBox_Steuersatz->currentText(), brutto);
    DrawResult(t.brutto, t.steuer, t.netto);
}

void TDLG_SteuerRechner::DrawResult(const QString& brutto, const QString& steuer, const QString& netto)
{
    // The entered kind comes first. With Brutto checked the lines read Brutto, Steuer, Netto;
    // otherwise they read Netto, Steuer, Brutto.
    const bool fromBrutto = CheckBox_Brutto->isChecked();
    const QString euro = QStringLiteral(" €");
    FLines = {
        {fromBrutto ? QStringLiteral("Brutto:") : QStringLiteral("Netto:"), (fromBrutto ? brutto : netto) + euro},
        {QStringLiteral("Steuer:"), steuer + euro},
        {fromBrutto ? QStringLiteral("Netto:") : QStringLiteral("Brutto:"), (fromBrutto ? netto : brutto) + euro},
    };

    QPixmap pm(kImageWidth, kImageHeight);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // A one-pixel frame whose rectangle ends at width - 1 and height - 1, so its right and bottom
    // edges fall inside the pixmap.
    p.setPen(QPen(QColor(0x9F, 0xAE, 0xC2), 1, Qt::SolidLine));
    p.drawRect(0, 0, kImageWidth - 1, kImageHeight - 1);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    int widest = 0;
    for (const auto& line : std::as_const(FLines))
        widest = qMax(widest, fm.horizontalAdvance(line.second));
    const int w = kImageWidth;
    // Values end 8 pixels before the right edge, and labels end 8 pixels before the widest value
    // starts. Example: a widest value of 60 pixels gives labelEnd = 138 - 60 - 16 = 62, so labels
    // end at x 62 and values at x 130.
    const int labelEnd = w - widest - 16;
    const int h = fm.height();
    for (int i = 0; i < FLines.size(); ++i) {
        // Rows start 8 pixels down and are one font height plus 4 pixels apart; with a height of
        // 16 they begin at y 8, 28 and 48.
        const int y = 8 + i * (h + 4);
        const QString& label = FLines.at(i).first;
        const QString& value = FLines.at(i).second;
        p.drawText(QRect(0, y, labelEnd, h), Qt::AlignRight | Qt::AlignTop, label);
        p.drawText(QRect(0, y, w - 8, h), Qt::AlignRight | Qt::AlignTop, value);
    }
    // The painter is ended before the pixmap is handed to the label.
    p.end();
    Image_Result->setPixmap(pm);
}

} // namespace zb
