// Every dialog of the program speaks Dutch, the buttons Qt draws itself
// included ("Ja", "Nee", "Annuleren", "Openen"): those are the buttons that
// decide whether a teacher's work is kept. The translation is there as soon
// as the frame exists, before any of the program's own windows was opened.

#include "app/mainframe.h"
#include "sound/fakespeaker.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tobbelwerk;

namespace {

QStringList buttonTexts(const QWidget *dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(dialog) && !button->text().isEmpty())
            texts << button->text().remove(u'&');
    }
    return texts;
}

}  // namespace

class TestDutch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_frame = std::make_unique<MainFrame>(m_speaker); }
    void cleanupTestCase() { m_frame.reset(); }

    // The standard buttons the program's questions and messages use.
    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("dutch");
        QTest::newRow("Ja") << int(QMessageBox::Yes) << QStringLiteral("Ja");
        QTest::newRow("Nee") << int(QMessageBox::No) << QStringLiteral("Nee");
        QTest::newRow("Annuleren") << int(QMessageBox::Cancel) << QStringLiteral("Annuleren");
        QTest::newRow("Sluiten") << int(QMessageBox::Close) << QStringLiteral("Sluiten");
        QTest::newRow("Openen") << int(QMessageBox::Open) << QStringLiteral("Openen");
        QTest::newRow("Opslaan") << int(QMessageBox::Save) << QStringLiteral("Opslaan");
    }
    void messageBoxButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, dutch);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Vraag"), QStringLiteral("Zeker?"),
                        QMessageBox::StandardButton(button), m_frame.get());
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(u'&'), dutch);
    }

    // Dates and numbers are Dutch whatever the computer's language (the
    // test runs with LANG=C or en_US): month names, the decimal comma.
    void localeIsDutch()
    {
        QCOMPARE(QLocale().language(), QLocale::Dutch);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 14), QStringLiteral("d MMMM yyyy")),
                 QStringLiteral("14 december 2026"));
        QCOMPARE(QLocale().toString(12.5, 'f', 1), QStringLiteral("12,5"));
    }

    // Qt's own file dialog (as used where the desktop offers none) and
    // colour dialog: their buttons and labels.
    void fileDialog()
    {
        QFileDialog dialog(m_frame.get(), QStringLiteral("Kies een plaatje"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const QStringList texts = buttonTexts(&dialog);
        QVERIFY2(texts.contains(QStringLiteral("Openen")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Annuleren")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(u'|')));

        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QVERIFY2(buttonTexts(&dialog).contains(QStringLiteral("Opslaan")), qPrintable(buttonTexts(&dialog).join(u'|')));
    }

    void colourDialog()
    {
        QColorDialog dialog(m_frame.get());
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        const QStringList texts = buttonTexts(&dialog);
        QVERIFY2(texts.contains(QStringLiteral("Annuleren")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(u'|')));
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text().remove(u'&');
        QVERIFY2(!labels.contains(QStringLiteral("Basic colors")), qPrintable(labels.join(u'|')));
    }

private:
    FakeSpeaker m_speaker;
    std::unique_ptr<MainFrame> m_frame;
};

QTEST_MAIN(TestDutch)
#include "tst_dutch.moc"
