// The settings dialog and the program theme: OK re-themes the windows and survives a restart,
// Cancel changes nothing, and a theme that cannot be written is said so.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "dialogs/AppearancePage.h"
#include "dialogs/ConversionPageWidget.h"
#include "dialogs/TSettingForm.h"
#include "dialogs/ThemeListPanel.h"
#include "view/TDigitForm.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>

#include <functional>

using namespace tg;
using namespace tg::test;

namespace {

constexpr int kTaskBackground = 16; // "Фон: Один цвет" of the grid
// kRowFont and kPaletteRed are indexes into the appearance item list and into its palette, used as
// ChangeColourAndFont uses them.
constexpr int kRowFont = 22;
constexpr int kPaletteRed = 9;

// What the user does inside the dialog, and whether they press OK.
struct Session {
    // Runs inside the scripted exec, with the dialog already built; it may be empty. ok decides
    // whether exec returns Accepted or Rejected.
    std::function<void(TSettingForm&)> act;
    bool ok = true;
};

// Hooks that answer the colour and font dialogs at once and run the settings dialog by script.
SettingsDialogHooks Scripted(ShellHome& home, Session session) {
    SettingsDialogHooks hooks;
    // The hooks start from the shell's dialog hooks, so other dialogs keep their scripted answers,
    // and then only the pickers and exec are replaced.
    hooks.shell = home.Environment().dialogs;
    // The colour picker always answers pure blue. The font picker answers bold DejaVu Serif with
    // the colour (0, 128, 0), which the tests read back as 0x008000.
    hooks.pickColour = [](QWidget*, QColor) { return std::optional<QColor>(QColor(0, 0, 255)); };
    hooks.pickFont = [](QWidget*, const SettingsDialogHooks::FontChoice&) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        return std::optional(SettingsDialogHooks::FontChoice{font, QColor(0, 128, 0)});
    };
    // No modal loop runs: exec applies the session to the dialog and returns at once. The session
    // is captured by value. For dialogs that are not a TSettingForm, the cast gives null and only
    // the result is returned.
    hooks.shell.exec = [session](QDialog& dialog) {
        auto* form = dynamic_cast<TSettingForm*>(&dialog);
        if (form && session.act) session.act(*form);
        return static_cast<int>(session.ok ? QDialog::Accepted : QDialog::Rejected);
    };
    return hooks;
}

void ChangeColourAndFont(TSettingForm& dialog) {
    // The steps enter style editing, select the grid-background row, apply the palette's red and
    // then edit the font row, which the scripted font picker answers.
    dialog.EditStyleClick();
    dialog.appearance()->list()->setCurrentRow(kTaskBackground);
    dialog.appearance()->ChoosePalette(kPaletteRed);
    dialog.appearance()->EditItem(kRowFont);
}

bool HasPixel(const QImage& image, QRgb colour) {
    // Alpha is masked off with 0xFFFFFF, so only the RGB values are compared. The scan stops at
    // the first match, and an empty image gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

void CloseFrame(TMainForm& form, DialogScript& script) {
    // One No answer is queued for each open window before the close, so every question the close
    // asks gets an answer. The helper then waits until the frame is hidden.
    script.answers.assign(form.windows().size(), QMessageBox::No);
    form.close();
    QTRY_VERIFY(!form.isVisible());
}

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

  private slots:
    // Two frames share one ShellHome. The braces end the first frame's life, so the second Start
    // reads back only what the first one stored.
    void okRethemesTheWindowsAndSurvivesARestart() {
        ShellHome home;
        {
            auto form = home.Start();
            form->show();
            TPuzzleWindow* window = form->NewTable();
            QVERIFY(window);
            // The baseline grab must contain no red pixel, so the red found later comes from the
            // new theme.
            QVERIFY(!HasPixel(window->form()->grab().toImage(), qRgb(255, 0, 0)));
            form->setSettingsHooks(Scripted(home, {ChangeColourAndFont, true}));
            // Because exec is scripted, the trigger returns only after the session has run and
            // been accepted.
            form->action(QStringLiteral("settings"))->trigger();

            const ThemeRecord& theme = window->form()->theme();
            QCOMPARE(theme.taskcolor, 255);
            QCOMPARE(theme.fonthor, std::string("DejaVu Serif"));
            QCOMPARE(theme.fonthorbold, 1);
            QCOMPARE(theme.fonthorcolor, 0x008000);
            // The repaint arrives through events, so the grab is retried until it shows red.
            QTRY_VERIFY(HasPixel(window->form()->grab().toImage(), qRgb(255, 0, 0)));
            QCOMPARE(form->settings().playsizehor, 20); // the game page was never shown
            // Both files must hold the new colour. The leading newline makes the key match only at
            // the start of a line.
            for (const char* file : {"init.tsm", "styles/init.tsm"})
                QVERIFY(ShellHome::ReadText(home.Config(QLatin1String(file)))
                            .contains(QStringLiteral("\ntaskcolor=255")));
            CloseFrame(*form, home.script());
        }
        auto again = home.Start();
        again->show();
        QCOMPARE(again->programTheme().theme.taskcolor, 255);
        TPuzzleWindow* window = again->NewTable();
        QCOMPARE(window->form()->theme().fonthor, std::string("DejaVu Serif"));
        CloseFrame(*again, home.script());
    }

    // "Фоновый рисунок": the program theme's background behind the puzzle windows, or the plain
    // frame. A theme with nothing of its own to show asks for a picture; one that cannot be read
    // is said so and changes nothing.
    void backgroundPictureBehindTheWindows() {
        ShellHome home;
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picture = home.Path(QStringLiteral("red.png"));
        QVERIFY(red.save(picture));
        const QString broken = home.Path(QStringLiteral("broken.png"));
        QVERIFY(ShellHome::WriteText(broken, "not a picture"));
        // The configuration folder and an init.tsm with mainstyle=0 are written before Start, so
        // the frame begins with that setting.
        QVERIFY(QDir().mkpath(home.Config(QString())));
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("init.tsm")), "mainstyle=0\n"));
        DialogScript& script = home.script();
        // True when the MDI background is a texture whose pixel at (3, 3) is red, which means the
        // picture is on show.
        const auto shows = [](TMainForm& form) {
            const QBrush brush = form.mdiArea()->background();
            return brush.style() == Qt::TexturePattern && brush.textureImage().pixel(3, 3) == qRgb(255, 0, 0);
        };
        {
            auto form = home.Start();
            form->show();
            QAction* item = form->action(QStringLiteral("background"));
            QVERIFY(item->isEnabled() && item->isCheckable() && !item->isChecked());
            // The plain style is kept to compare against once the picture is turned off.
            const Qt::BrushStyle plain = form->mdiArea()->background().style();

            // script.files answers the next file dialog. The unreadable file must give one message
            // naming its path, and it must change nothing: the item stays unchecked, mainFon stays
            // 0 and the theme gets no picture.
            script.files = {broken};
            item->trigger();
            QCOMPARE(script.messages.size(), std::size_t{1});
            QVERIFY2(script.messages.back().text.contains(broken), qPrintable(script.messages.back().text));
            QVERIFY(!item->isChecked());
            QCOMPARE(form->settings().mainFon, 0);
            QVERIFY(form->programTheme().theme.picture.empty());
            QCOMPARE(form->mdiArea()->background().style(), plain);

            script.files = {picture};
            item->trigger();
            QVERIFY(item->isChecked());
            // Accepting a readable picture checks the item, sets mainFon to 2 and writes the
            // file's bare name into init.tsm.
            QCOMPARE(form->settings().mainFon, 2);
            QVERIFY(shows(*form));
            QVERIFY(ShellHome::ReadText(home.Config(QStringLiteral("init.tsm")))
                        .contains(QStringLiteral("picture=red.png")));
            form->resize(form->width() + 40, form->height() + 30);
            // The texture follows the viewport's size, and the resize arrives through events, so
            // the check is retried.
            QTRY_COMPARE(form->mdiArea()->background().textureImage().size(),
                         form->mdiArea()->viewport()->size());

            item->trigger();
            QCOMPARE(form->mdiArea()->background().style(), plain);
            QCOMPARE(form->settings().mainFon, 0);
            // The count of file requests is noted so the next trigger can be shown to ask for
            // none.
            const std::size_t asked = script.fileRequests.size();
            item->trigger(); // the theme has its picture now: nothing more to choose
            QCOMPARE(script.fileRequests.size(), asked);
            QVERIFY(shows(*form));
            CloseFrame(*form, script);
        }
        auto again = home.Start();
        again->show();
        QAction* item = again->action(QStringLiteral("background"));
        // After the restart, the picture is on again from the stored settings.
        QVERIFY(item->isChecked());
        QVERIFY(shows(*again));
        // The theme's own copy of the picture is damaged meanwhile: it is said so, and it stays off.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("styles/red.png")), "damaged"));
        item->trigger();
        // The first trigger turns the picture off. Clearing the messages means that only the
        // attempt to turn it back on from the damaged copy is counted.
        script.messages.clear();
        item->trigger();
        QCOMPARE(script.messages.size(), std::size_t{1});
        QVERIFY(script.messages.back().text.contains(QStringLiteral("red.png")));
        QVERIFY(!item->isChecked());
        QCOMPARE(again->settings().mainFon, 0);
        CloseFrame(*again, script);
    }

    void cancelChangesNothing() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewTable();
        const ThemeRecord before = window->form()->theme();
        form->setSettingsHooks(Scripted(home, {ChangeColourAndFont, false}));
        form->action(QStringLiteral("settings"))->trigger();
        // The whole ThemeRecord is compared, and with no init.tsm written, the cancelled changes
        // reached neither the window nor the disk.
        QCOMPARE(window->form()->theme(), before);
        QVERIFY(!QFileInfo::exists(home.Config(QStringLiteral("init.tsm"))));
        CloseFrame(*form, home.script());
    }

    void aThemeChosenFromTheListBecomesTheProgramTheme() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewTable();
        form->setSettingsHooks(Scripted(
            home, {[](TSettingForm& dialog) {
                       ThemeListPanel* list = dialog.themeList();
                       QVERIFY(list->isVisibleTo(&dialog));
                       // The list must hold exactly one item named "dark".
                       const auto found = list->list()->findItems(QStringLiteral("dark"), Qt::MatchExactly);
                       QCOMPARE(found.size(), 1);
                       list->list()->setCurrentItem(found.front());
                       // Unchecking the item takes "dark" out of the favourites file, while
                       // "contrast" stays in it.
                       found.front()->setCheckState(Qt::Unchecked);
                       // The panel's accepted signal is emitted directly, as its button would emit
                       // it. The dialog then swaps the list for the appearance page.
                       emit list->accepted();
                       // The pane shows the chosen theme's items; a colour reads red first.
                       AppearancePage* items = dialog.appearance();
                       QVERIFY(items->isVisibleTo(&dialog));
                       QVERIFY(!list->isVisibleTo(&dialog));
                       items->list()->setCurrentRow(kTaskBackground);
                       items->ChoosePalette(kPaletteRed);
                       // The colour label shows the chosen colour in hex.
                       QCOMPARE(items->findChild<QLabel*>(QStringLiteral("currentColour"))->text(),
                                QStringLiteral("■ #FF0000"));
                   },
                   true}));
        form->action(QStringLiteral("chooseTheme"))->trigger();
        QCOMPARE(window->form()->theme().maincolor, 0x241f1b); // the dark theme's frame colour
        const QString favourites = ShellHome::ReadText(home.Config(QStringLiteral("styles/favorite.lst")));
        QVERIFY(favourites.contains(QStringLiteral("contrast")));
        QVERIFY(!favourites.contains(QStringLiteral("dark")));
        CloseFrame(*form, home.script());
    }

    void aFailedSaveIsToldAndLeavesTheOldFile() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        const QString blocked = home.Config(QStringLiteral("styles/blocked.tsm"));
        // The file dialog in SaveClick is answered with this folder's path, so writing the theme
        // fails.
        QVERIFY(QDir().mkpath(blocked)); // a folder where the theme would go: it cannot be written
        home.script().files.push_back(blocked);
        bool saved = true;
        form->setSettingsHooks(
            Scripted(home, {[&saved](TSettingForm& dialog) { saved = dialog.SaveClick(); }, false}));
        form->action(QStringLiteral("settings"))->trigger();
        QVERIFY(!saved);
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QVERIFY(home.script().messages.front().text.contains(QStringLiteral("blocked.tsm")));
        // The failed save leaves the folder where it was.
        QVERIFY(QFileInfo(blocked).isDir());
        CloseFrame(*form, home.script());
    }

    void theGamePageStoresItsProfileAndTheGameSize() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        form->setSettingsHooks(Scripted(home, {[](TSettingForm& dialog) {
                                                   ConversionPageWidget* panel = dialog.conversionPanel();
                                                   QVERIFY(panel->isVisibleTo(&dialog));
                                                   panel->list("totallimit")->setCurrentIndex(3);
                                                   panel->list("phor")->setCurrentText(QStringLiteral("15"));
                                               },
                                               true}));
        // SettingsClick opens the dialog on the game page. The session picks index 3 of totallimit
        // and the text 15 of phor.
        form->SettingsClick(TSettingForm::kGame);
        QCOMPARE(form->settings().playsizehor, 15);
        QCOMPARE(form->settings().pageSet, static_cast<int>(TSettingForm::kGame));
        // The profile goes to convert/game.tsc, user.tsc is written alongside it, and the settings
        // remember the game page as the last one shown.
        QVERIFY(ShellHome::ReadText(home.Config(QStringLiteral("convert/game.tsc")))
                    .contains(QStringLiteral("TotalLimit=3")));
        QVERIFY(QFileInfo::exists(home.Config(QStringLiteral("convert/user.tsc"))));
        CloseFrame(*form, home.script());
    }

    void theConversionMenusSettingsItemOpensItsPage() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        int page = -1;
        form->setSettingsHooks(
            Scripted(home, {[&page](TSettingForm& dialog) {
                                // Records which page the dialog was opened on, to compare after
                                // exec returns.
                                page = dialog.pages()->currentIndex();
                                // "нет" greys every other limit, values kept
                                dialog.conversionPanel()->list("totallimit")->setCurrentIndex(0);
                                // Choosing index 0 of totallimit disables the "defined" list.
                                QVERIFY(!dialog.conversionPanel()->list("defined")->isEnabled());
                            },
                            false}));
        // PresetClick with the Conversion menu and -3 must open the dialog on the conversion page.
        // The session is rejected, so nothing is kept.
        form->PresetClick(PresetMenu::Conversion, -3);
        QCOMPARE(page, static_cast<int>(TSettingForm::kConversion));
        CloseFrame(*form, home.script());
    }
};

QTEST_MAIN(ThemesTest)
#include "themes.moc"
