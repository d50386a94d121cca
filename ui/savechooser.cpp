/*
 * Implements a save dialog: a list of the current folder's subfolders and matching files, a name
 * field, and a line that gives the reason a save was refused. The constructor takes the file
 * patterns from the filter and opens the suggested folder. Clicks and activations on the list go
 * through setName and chooseEntry. The save button and Return both go to trySave, which resolves
 * the name through pathOfName and stores chosen_ only when every check passes.
 */
#include "ui/savechooser.h"

#include "safesave/safesave.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace ui {

namespace {
const QString kUp = QStringLiteral("../");
}

SaveChooser::SaveChooser(const QString& caption, const QString& suggested, const QString& filter,
                         QWidget* parent)
    : QDialog(parent), folderLabel_(new QLabel(this)), list_(new QListWidget(this)),
      name_(new QLineEdit(this)), problem_(new QLabel(this))
{
    setWindowTitle(caption);
    // Only the first group in parentheses is used: "GTFS (*.zip)" gives patterns_ ["*.zip"]. A
    // filter with no parentheses leaves patterns_ empty, which sets no name filter in refresh.
    const QRegularExpressionMatch inParentheses =
        QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filter);
    if (inParentheses.hasMatch())
        patterns_ = inParentheses.captured(1).split(u' ', Qt::SkipEmptyParts);

    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list_->setAccessibleName(QStringLiteral("フォルダの中身"));
    name_->setAccessibleName(QStringLiteral("ファイル名"));
    problem_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addWidget(list_, 1);
    layout->addWidget(new QLabel(QStringLiteral("ファイル名:"), this));
    layout->addWidget(name_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    resize(520, 400);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { trySave(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(name_, &QLineEdit::returnPressed, this, [this] { trySave(); });
    // textEdited fires only on edits by hand, so a message from trySave stays until the user
    // changes the name or setName clears it.
    connect(name_, &QLineEdit::textEdited, problem_, &QLabel::clear);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { chooseEntry(item->text()); });
    // A single click on a file copies its name into the field; a folder is entered only when it is
    // activated.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item->text().endsWith(u'/'))
            setName(item->text());
    });

    const QFileInfo offered(suggested);
    // A bare name such as "a.zip" has the path ".", so the dialog opens in the working folder; a
    // folder that is gone falls back to home.
    setFolder(QFileInfo(offered.path()).isDir() ? offered.path() : QDir::homePath());
    setName(offered.fileName());
    name_->setFocus();
}

void SaveChooser::setFolder(const QString& path)
{
    folder_.setPath(QDir::cleanPath(path));
    folderLabel_->setText(QDir::toNativeSeparators(folder_.absolutePath()));
    problem_->clear();
    refresh();
}

void SaveChooser::refresh()
{
    list_->clear();
    // At the root there is no parent row, so the list starts with the folders.
    if (!folder_.isRoot())
        list_->addItem(kUp);
    // Entries are only statted: nothing here opens a file, so a device or a pipe in the folder
    // cannot hold the dialog up.
    for (const QString& d :
         folder_.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        list_->addItem(d + u'/');
    QDir files(folder_.absolutePath(), {}, QDir::Name | QDir::IgnoreCase, QDir::Files);
    files.setNameFilters(patterns_);
    list_->addItems(files.entryList());
}

QStringList SaveChooser::entries() const
{
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i)
        shown.append(list_->item(i)->text());
    return shown;
}

void SaveChooser::chooseEntry(const QString& entry)
{
    if (entry == kUp)
        setFolder(folder_.absoluteFilePath(QStringLiteral("..")));
    else if (entry.endsWith(u'/'))
        setFolder(folder_.absoluteFilePath(entry.chopped(1)));
    else
        setName(entry);
}

QString SaveChooser::name() const
{
    return name_->text();
}

void SaveChooser::setName(const QString& name)
{
    name_->setText(name);
    problem_->clear();
}

QString SaveChooser::problem() const
{
    return problem_->text();
}

QString SaveChooser::pathOfName() const
{
    QString typed = name_->text().trimmed();
    // Only a leading "~" or "~/" is expanded: "~/out.zip" becomes the home folder plus "/out.zip",
    // while "~x" stays a plain name inside folder_.
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        typed = QDir::homePath() + typed.mid(1);
    // absoluteFilePath leaves an absolute name unchanged, and cleanPath folds ".." away: in
    // /home/a, "../b.zip" gives /home/b.zip.
    return QDir::cleanPath(folder_.absoluteFilePath(typed));
}

bool SaveChooser::trySave()
{
    // A blank name does nothing and sets no message.
    if (name_->text().trimmed().isEmpty())
        return false;
    const QString path = pathOfName();
    const QFileInfo info(path);
    // Typing a folder's name, "..", or "~" enters that folder, just as choosing it from the list
    // would.
    if (info.isDir()) {
        setFolder(path);
        setName({});
        return false;
    }
    if (const QString why = safesave::refusal(path); !why.isEmpty()) {
        problem_->setText(
            QStringLiteral("%1 には保存できません: %2").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    // The first press on an existing file only records its path. A second press for the same path
    // gets past this check, while a different path needs its own second press.
    if (info.exists() && confirmedReplace_ != path) {
        confirmedReplace_ = path;
        problem_->setText(
            QStringLiteral("%1 はすでにあります。もう一度「保存」を押すと置き換えます。")
                .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    chosen_ = path;
    accept();
    return true;
}

} // namespace ui
