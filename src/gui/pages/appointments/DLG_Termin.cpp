/*
 * Edits one appointment in a fixed-size dialog whose controls are placed at absolute positions.
 * The constructor builds the controls, loads the record or a blank one dated today, then starts a
 * 300 ms timer that enables the days field only while the reminder box is ticked and the done date
 * only while the done box is ticked. Saving reads the fields into a TTermin, lets TerminProblems
 * check it and then inserts or updates it; the dialog is accepted only after a successful write,
 * and GetTerminID then gives the key that was written.
 */
#include "gui/pages/appointments/DLG_Termin.h"

#include "core/FormatSettings.h"
#include "gui/Messages.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "gui/HelpViewer.h"
#include "gui/controls/QVTDatePickerEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>

namespace zb {

namespace {
const QColor kCounterGrey(128, 128, 128);
const QColor kCounterRed(Qt::red);

// Skips setPalette when the colour already matches, so the call on every keystroke changes nothing
// while the counter keeps its colour.
void setTextColor(QLabel* label, const QColor& color)
{
    if (label->palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A default QDate is invalid, so the result stays invalid unless StrToDate fills it from the text.
QDate readDate(const TQVTDatePickerEdit* edit)
{
    QDate date;
    StrToDate(edit->Text(), date);
    return date;
}
} // namespace

TDLG_Termin::TDLG_Termin(QWidget* owner, const QString& terminId, const QString& buchId)
    : QDialog(owner)
    , FTerminID(terminId)
    , FBuchID(buchId)
{
    BuildControls();
    // An empty key means a new appointment, where "save as new" would do the same as Save, so that
    // button is shown only when editing.
    const bool editing = !FTerminID.isEmpty();
    setWindowTitle(editing ? QStringLiteral("Termin bearbeiten...") : QStringLiteral("Neuer Termin..."));
    Button_SaveAsNew->setVisible(editing);
    // Loaded after the controls exist and before the first Timer1Timer, so the first enabled
    // states match the loaded check boxes.
    LoadFields();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Termin::Timer1Timer);
    Timer1Timer();
    Timer1->start();
}

TDLG_Termin::~TDLG_Termin() = default;

void TDLG_Termin::BuildControls()
{
    setObjectName(QStringLiteral("DLG_Termin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(470, 232);

    auto* labelDatum = new QLabel(QStringLiteral("Datum:"), this);
    labelDatum->setGeometry(16, 16, 120, 18);
    DatePickerEdit_Datum = new TQVTDatePickerEdit(this);
    DatePickerEdit_Datum->setObjectName(QStringLiteral("DatePickerEdit_Datum"));
    DatePickerEdit_Datum->ApplySystemDefaults();
    DatePickerEdit_Datum->setGeometry(16, 34, 110, 24);
    labelDatum->setBuddy(DatePickerEdit_Datum);

    auto* labelBeschreibung = new QLabel(QStringLiteral("Beschreibung:"), this);
    labelBeschreibung->setObjectName(QStringLiteral("Label_Beschreibung"));
    labelBeschreibung->setGeometry(16, 68, 200, 18);
    // This text is replaced by Edit_BeschreibungChange at the end of LoadFields.
    Label_Beschreibung_Count = new QLabel(QStringLiteral("Noch 255 Zeichen"), this);
    Label_Beschreibung_Count->setObjectName(QStringLiteral("Label_Beschreibung_Count"));
    Label_Beschreibung_Count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_Beschreibung_Count->setGeometry(234, 68, 220, 18);
    setTextColor(Label_Beschreibung_Count, kCounterGrey);
    Edit_Beschreibung = new QLineEdit(this);
    Edit_Beschreibung->setObjectName(QStringLiteral("Edit_Beschreibung"));
    // The edit refuses input past kTerminBeschreibungMax characters and also cuts text set by
    // setText in LoadFields to that length.
    Edit_Beschreibung->setMaxLength(zb::kTerminBeschreibungMax);
    Edit_Beschreibung->setGeometry(16, 86, 438, 24);
    labelBeschreibung->setBuddy(Edit_Beschreibung);
    // The counter follows every change of the text, typed or set.
    connect(Edit_Beschreibung, &QLineEdit::textChanged, this, &TDLG_Termin::Edit_BeschreibungChange);

    CheckBox_Erinnerung = new QCheckBox(QStringLiteral("Erinnerung"), this);
    CheckBox_Erinnerung->setObjectName(QStringLiteral("CheckBox_Erinnerung"));
    CheckBox_Erinnerung->setGeometry(16, 126, 110, 22);
    Edit_Tage = new QLineEdit(this);
    Edit_Tage->setObjectName(QStringLiteral("Edit_Tage"));
    Edit_Tage->setGeometry(130, 125, 36, 24);
    Edit_Tage->setAlignment(Qt::AlignCenter);
    // With the validator below, the field holds zero to two digits, i.e. anything from the empty
    // string up to "99".
    Edit_Tage->setMaxLength(2);
    // Digits only; Backspace and Delete still edit.
    Edit_Tage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Edit_Tage));
    Label_Tage = new QLabel(QStringLiteral("Tage vor Termin"), this);
    Label_Tage->setObjectName(QStringLiteral("Label_Tage"));
    Label_Tage->setGeometry(174, 128, 140, 18);
    // Toggling updates the enabled states at once instead of waiting for the timer.
    connect(CheckBox_Erinnerung, &QCheckBox::toggled, this, &TDLG_Termin::Timer1Timer);

    CheckBox_Erledigt = new QCheckBox(QStringLiteral("Erledigt am"), this);
    CheckBox_Erledigt->setObjectName(QStringLiteral("CheckBox_Erledigt"));
    CheckBox_Erledigt->setGeometry(16, 160, 110, 22);
    DatePickerEdit_EndDatum = new TQVTDatePickerEdit(this);
    DatePickerEdit_EndDatum->setObjectName(QStringLiteral("DatePickerEdit_EndDatum"));
    DatePickerEdit_EndDatum->ApplySystemDefaults();
    DatePickerEdit_EndDatum->setGeometry(130, 159, 110, 24);
    connect(CheckBox_Erledigt, &QCheckBox::toggled, this, &TDLG_Termin::Timer1Timer);

    const int y = 196;
    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setGeometry(16, y, 28, 26);
    Button_Help->setAutoDefault(false);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });

    Button_SaveAsNew = new QPushButton(QStringLiteral("Als neuen Termin speichern"), this);
    Button_SaveAsNew->setObjectName(QStringLiteral("Button_SaveAsNew"));
    Button_SaveAsNew->setGeometry(52, y, 180, 26);
    Button_SaveAsNew->setAutoDefault(false);
    connect(Button_SaveAsNew, &QPushButton::clicked, this, &TDLG_Termin::Button_SaveAsNewClick);

    Button_Save = new QPushButton(QStringLiteral("Speichern "), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Save->setGeometry(264, y, 92, 26);
    // Save is the default button, so Enter in a line edit saves; the other buttons have
    // autoDefault off so focusing them does not take the default away from Save.
    Button_Save->setDefault(true);
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Termin::Button_SaveClick);

    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(362, y, 92, 26);
    Button_Cancel->setAutoDefault(false);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Ctrl+S runs the same save as the button.
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, &TDLG_Termin::Button_SaveClick);

    // Tab runs top to bottom and left to right, in the order of the positions set above.
    setTabOrder(DatePickerEdit_Datum, Edit_Beschreibung);
    setTabOrder(Edit_Beschreibung, CheckBox_Erinnerung);
    setTabOrder(CheckBox_Erinnerung, Edit_Tage);
    setTabOrder(Edit_Tage, CheckBox_Erledigt);
    setTabOrder(CheckBox_Erledigt, DatePickerEdit_EndDatum);
    setTabOrder(DatePickerEdit_EndDatum, Button_Help);
    setTabOrder(Button_Help, Button_SaveAsNew);
    setTabOrder(Button_SaveAsNew, Button_Save);
    setTabOrder(Button_Save, Button_Cancel);
}

void TDLG_Termin::LoadFields()
{
    zb::TTermin termin;
    bool found = false;
    if (!FTerminID.isEmpty()) {
        try {
            // LoadTermin reports whether the record was found; a store error shows its message and
            // leaves found false.
            found = zb::LoadTermin(Store(), FTerminID, termin);
        } catch (const zb::EStoreError& e) {
            ShowStoreError(e);
        }
    }
    // New appointments and keys that could not be loaded both start as a blank record dated today.
    if (!found) {
        termin = zb::TTermin();
        termin.Datum = zb::LocalToday();
    }
    DatePickerEdit_Datum->SetDate(termin.Datum);
    Edit_Beschreibung->setText(termin.Beschreibung);
    CheckBox_Erinnerung->setChecked(termin.Erinnerung);
    Edit_Tage->setText(termin.Tage);
    CheckBox_Erledigt->setChecked(termin.Erledigt);
    DatePickerEdit_EndDatum->SetDate(termin.EndDatum);
    // Called directly so the counter text and colour match the loaded description without relying
    // on textChanged.
    Edit_BeschreibungChange();
}

void TDLG_Termin::Edit_BeschreibungChange()
{
    // TerminCounter turns the current length into the counter text and the red flag; the limits
    // live there.
    const zb::TTerminCounter counter = zb::TerminCounter(int(Edit_Beschreibung->text().size()));
    Label_Beschreibung_Count->setText(counter.Text);
    setTextColor(Label_Beschreibung_Count, counter.Red ? kCounterRed : kCounterGrey);
}

void TDLG_Termin::Timer1Timer()
{
    const bool reminder = CheckBox_Erinnerung->isChecked();
    Edit_Tage->setEnabled(reminder);
    Label_Tage->setEnabled(reminder);
    // The done date can be edited only while the done box is ticked.
    DatePickerEdit_EndDatum->setEnabled(CheckBox_Erledigt->isChecked());
}

zb::TTermin TDLG_Termin::ReadFields() const
{
    zb::TTermin termin;
    termin.Datum = readDate(DatePickerEdit_Datum);
    termin.Beschreibung = Edit_Beschreibung->text();
    termin.Erinnerung = CheckBox_Erinnerung->isChecked();
    termin.Tage = Edit_Tage->text();
    termin.Erledigt = CheckBox_Erledigt->isChecked();
    // The done date is read only when the box is ticked; otherwise it stays as a fresh TTermin
    // leaves it.
    if (termin.Erledigt)
        termin.EndDatum = readDate(DatePickerEdit_EndDatum);
    return termin;
}

void TDLG_Termin::Button_SaveClick()
{
    Save(false);
}

void TDLG_Termin::Button_SaveAsNewClick()
{
    Save(true);
}

void TDLG_Termin::Save(bool asNew)
{
    const zb::TTermin termin = ReadFields();
    // Checked before any store call; a non-empty list is shown one problem per line, nothing is
    // written and the dialog stays open.
    const QStringList problems = zb::TerminProblems(termin);
    if (!problems.isEmpty()) {
        ShowIncompleteInput(problems, QStringLiteral("\n"));
        return;
    }
    try {
        // A new appointment always inserts, and "save as new" inserts a copy; in both cases
        // FTerminID becomes the inserted key, so GetTerminID names the record written, e.g. the
        // copy rather than the original.
        if (asNew || FTerminID.isEmpty())
            FTerminID = zb::InsertTermin(Store(), FBuchID, termin);
        else
            zb::UpdateTermin(Store(), FTerminID, termin);
    } catch (const zb::EStoreError& e) {
        // Nothing was written; the dialog stays open with the input, still
        // bound to the record it was opened for.
        ShowStoreError(e);
        return;
    }
    // Reached only after a successful write, so Accepted from exec() means the store changed.
    accept();
}

} // namespace zb
