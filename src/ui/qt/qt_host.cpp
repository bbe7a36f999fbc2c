/*
 * Mirrors forms and controls as Qt widgets and turns widget events back into control calls. Each
 * shown form gets a View holding its window, a binding (widget plus subscription) per control, and
 * a key filter; form and control subscriptions push model changes into widgets through apply,
 * which blocks widget signals so updates do not echo back. Widget handlers run through guarded,
 * which counts dispatch depth so that widgets dropped during their own events are buried and
 * deleted later, from yield or the pump. A single-shot pump timer runs runDueTimers and rearms
 * itself for the next due time, capped at 50 ms. install creates the application and the host once
 * and makes the host current.
 */
#include "ui/qt/qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <exception>
#include <iostream>
#include <map>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_host.h"

// Fontconfig keeps its configuration cache for the life of the process, by design; without this
// every sanitizer run of a program that draws text reports it as a leak. Weak, so that a program
// with suppressions of its own can replace it.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace ui::qt {

using Clock = std::chrono::steady_clock;

namespace {

// As in the headless host, yield() calls closer than 15 ms apart return without processing any
// events.
constexpr auto kYieldPeriod = std::chrono::milliseconds(15);
// Timers of forms the host never rendered change without telling it, so the pump also wakes at
// least this often to look.
constexpr auto kPumpCeiling = std::chrono::milliseconds(50);
// The bar works in ten-thousandths of the control's range, so a fractional position still moves
// it.
constexpr int kProgressSteps = 10000;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor qcolor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// A label shows '&' literally unless it is doubled, as in every caption of these programs.
QString labelText(const std::string& caption) {
    // Drops each '&' that has a following character and keeps that character. So "&&" becomes "&"
    // and "&Save" becomes "Save", while a trailing '&' is kept as it is.
    QString out;
    QString in = qs(caption);
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) ++i;
        out += in[i];
    }
    return out;
}

// Object names carry the control-array index, for example Text1(3), so members of one array get
// distinct names; a negative index means the control is not in an array.
std::string widgetName(const Control& c) {
    return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
}

// Widgets are dropped while one of their own events may still be on the stack (a Close button's
// click unloads its form). Such widgets wait here, hidden and silent, until a point where no
// widget event is being handled; anywhere else they are deleted at once.
int dispatchDepth = 0;
std::vector<QPointer<QWidget>>& graveyard() {
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}
// Signals are blocked and the widget is hidden at once in both branches, so a deferred widget
// neither shows nor reaches its control before it is deleted.
void bury(QWidget* w) {
    w->blockSignals(true);
    w->hide();
    if (dispatchDepth == 0)
        delete w;
    else
        graveyard().emplace_back(w);
}
// The list is moved out before deleting, so a destructor that buries again appends to a fresh
// list. Entries whose parent already deleted them read as null through QPointer, and deleting null
// does nothing.
void flushGraveyard() {
    if (dispatchDepth != 0) return;
    auto widgets = std::move(graveyard());
    graveyard().clear();
    for (auto& w : widgets)
        delete w.data();
}

// Runs a handler reached from a widget's event. Errors must not unwind through Qt, so an error
// a handler did not trap is reported the way the programs' own toolkit reported it, in a box.
template <typename F>
void guarded(F&& f) {
    // The depth stays raised for the whole handler, including unwinding from an exception, so bury
    // defers every widget dropped inside it.
    struct Depth {
        Depth() { ++dispatchDepth; }
        ~Depth() { --dispatchDepth; }
    } depth;
    // The error goes to standard error before the box is shown; the box's own event loop then runs
    // while the depth is still raised.
    try {
        f();
    } catch (const std::exception& e) {
        std::cerr << "ui: error not trapped by the handler: " << e.what() << std::endl;
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}

// The window of a form: closing it asks the form to unload, which may refuse.
class FormWindow : public QWidget {
  public:
    // Cleared by release before the window is buried, so a close event arriving afterwards does
    // nothing.
    Form* form = nullptr;

  protected:
    // The close is always refused here. The window goes away only when unload succeeds and the
    // host releases it through formUnloaded.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (form) guarded([this] { form->unload(UnloadMode::ControlMenu); });
    }
};

// Draws a Shape control. It is transparent to the mouse so clicks reach the widgets beneath it,
// and shape is nulled when the control is dropped, so later paints draw nothing.
class ShapeWidget : public QWidget {
  public:
    explicit ShapeWidget(ui::Shape* s, QWidget* parent) : QWidget(parent), shape(s) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ui::Shape* shape;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!shape) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(qcolor(shape->borderColor()));
        p.setBrush(qcolor(shape->filled() ? shape->fillColor() : shape->backColor()));
        // Shrinking by one pixel keeps the pen inside the widget. Square and Circle then take the
        // largest centred square: for example, a 100x60 widget gives a 59x59 square.
        QRect r = rect().adjusted(0, 0, -1, -1);
        using O = ui::Shape::Outline;
        if (shape->outline() == O::Square || shape->outline() == O::Circle) {
            int side = std::min(r.width(), r.height());
            r = QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        switch (shape->outline()) {
            case O::Oval:
            case O::Circle:
                p.drawEllipse(r);
                break;
            case O::RoundedRectangle:
                p.drawRoundedRect(r, 6, 6);
                break;
            // Every other outline, Square included, is drawn as a plain rectangle.
            default:
                p.drawRect(r);
        }
    }
};

}  // namespace

// Routes typed characters of bound widgets through their control's onKeyPress.
class KeyFilter : public QObject {
  public:
    // Maps each watched widget, including an editable combo box's inner line edit, to the control
    // whose keyPress decides the key.
    std::map<QObject*, Control*> targets;

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto it = targets.find(obj);
        if (it == targets.end()) return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        auto ucs = key->text().toUcs4();
        if (ucs.isEmpty()) return false;  // arrows, function keys: not characters
        // Only the first code point of the event's text is offered to the handler.
        int typed = static_cast<int>(ucs.front());
        int result = typed;
        guarded([&] { result = it->second->keyPress(typed); });
        // The handler's result decides what happens. The same character lets Qt type it; 0
        // swallows the key; any other value swallows it and, in a line edit only, inserts that
        // character instead. For example, a handler turning 'a' into 'A' gets 'A' typed.
        if (result == typed) return false;
        if (result != 0) {
            // The handler replaced the character: type the new one instead.
            char32_t c = static_cast<char32_t>(result);
            if (auto* edit = qobject_cast<QLineEdit*>(obj)) edit->insert(QString::fromUcs4(&c, 1));
        }
        return true;
    }
};

struct View {
    Form* form = nullptr;
    // The token from Form::subscribe, needed to unsubscribe while the form still exists.
    int formSubscription = 0;
    FormWindow* window = nullptr;
    struct Binding {
        // Null once Qt deleted the widget: a frame's group box deletes the widgets inside it even
        // when their controls outlive the frame (members go in reverse order of declaration).
        QPointer<QWidget> widget;
        int subscription = 0;
    };
    std::map<Control*, Binding> bindings;
    // Parented to the window, so Qt deletes it along with the window.
    KeyFilter* keys = nullptr;
};

struct QtHost::Impl {
    QtHost* self = nullptr;
    std::map<const Form*, std::unique_ptr<View>> views;
    // Single-shot and restarted after every run, so at most one wake-up is ever pending.
    QTimer pump;
    Clock::time_point lastYield{};

    // Waits until the next due timer, but never longer than 50 ms and never a negative time. For
    // example, a timer due in 120 ms waits 50 ms, one overdue by 5 ms waits 0, and no active timer
    // waits 50 ms.
    void armPump(Clock::time_point next) {
        auto now = Clock::now();
        auto wait = std::min(next == Clock::time_point::max() ? now + kPumpCeiling : next,
                             now + kPumpCeiling) -
                    now;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
        pump.start(static_cast<int>(std::max<long long>(0, ms)));
    }
    // flushGraveyard itself does nothing while a guarded handler is on the stack, as in a message
    // box opened from a handler.
    void runTimers() {
        flushGraveyard();
        Clock::time_point next = Clock::time_point::max();
        // Guarded so that a timer's error shows as a box and the pump is still rearmed afterwards.
        guarded([&] { next = runDueTimers(); });
        armPump(next);
    }

    View& build(Form& form);
    void bind(View& v, Control& c);
    void apply(Control& c, Prop what, QWidget* w);
    void dropControl(View& v, Control* c, bool unsubscribe);
    void release(const Form* form, bool formAlive);
};

// --- building widgets ---

View& QtHost::Impl::build(Form& form) {
    // The view is filled completely and only then stored in views. Form events raised while it is
    // being built therefore find no view and are ignored by the callback below.
    auto view = std::make_unique<View>();
    View& v = *view;
    v.form = &form;
    v.window = new FormWindow;
    v.window->form = &form;
    v.window->setObjectName(qs(form.name()));
    // Closing must never delete the window: its lifetime belongs to the view, which ends it
    // through bury.
    v.window->setAttribute(Qt::WA_DeleteOnClose, false);
    v.keys = new KeyFilter;
    v.keys->setParent(v.window);
    v.window->setWindowTitle(qs(form.caption()));
    v.window->setGeometry(form.geometry().left, form.geometry().top, form.width(), form.height());
    v.window->setEnabled(form.enabled());
    // Controls are bound in the form's order, so a frame bound before its contents becomes their
    // parent widget.
    for (Control* c : form.controls())
        bind(v, *c);
    // The callback looks the form up in views each time instead of capturing v, so events that
    // arrive after release are ignored.
    v.formSubscription = form.subscribe([this](Form& f, FormEvent e, Control* c) {
        auto it = views.find(&f);
        if (it == views.end()) return;
        View& vw = *it->second;
        switch (e) {
            case FormEvent::Caption:
                vw.window->setWindowTitle(qs(f.caption()));
                break;
            case FormEvent::Geometry:
                vw.window->setGeometry(f.geometry().left, f.geometry().top, f.width(), f.height());
                break;
            case FormEvent::Visible:
                vw.window->setVisible(f.visible());
                break;
            case FormEvent::Enabled:
                // Qt keeps each widget's own disabled state under a disabled window, as the
                // controls keep theirs under a disabled form.
                vw.window->setEnabled(f.enabled());
                break;
            case FormEvent::ControlAdded:
                bind(vw, *c);
                break;
            case FormEvent::ControlRemoved:
                dropControl(vw, c, true);
                break;
            // The form is being destroyed, so release must not unsubscribe from it or from its
            // controls.
            case FormEvent::Destroyed:
                release(&f, false);
                break;
        }
    });
    views[&form] = std::move(view);
    return v;
}

// A control inside a frame gets the frame's group box as its parent when that frame is already
// bound and its widget still exists; otherwise it sits on the window.
void QtHost::Impl::bind(View& v, Control& c) {
    QWidget* parent = v.window;
    if (Frame* frame = c.container()) {
        auto it = v.bindings.find(frame);
        if (it != v.bindings.end() && it->second.widget) parent = it->second.widget;
    }
    QWidget* w = nullptr;
    using K = Control::Kind;
    switch (c.kind()) {
        case K::Label: {
            auto* l = new QLabel(parent);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case K::Button: {
            auto* b = new QPushButton(parent);
            // A click goes straight to the control; the button's own state is never read.
            QObject::connect(b, &QPushButton::clicked, b, [&c] { guarded([&c] { c.click(); }); });
            w = b;
            break;
        }
        case K::TextBox: {
            auto* e = new QLineEdit(parent);
            auto& t = static_cast<TextBox&>(c);
            // textEdited fires only for user edits, not for setText, so text pushed in by apply
            // does not come back here.
            QObject::connect(e, &QLineEdit::textEdited, e, [&t](const QString& s) {
                guarded([&] { t.setText(s.toStdString()); });
            });
            // Registered with the key filter so that typed characters go through the control's
            // keyPress first.
            v.keys->targets[e] = &c;
            e->installEventFilter(v.keys);
            w = e;
            break;
        }
        case K::CheckBox:
        case K::OptionButton: {
            QAbstractButton* b = nullptr;
            if (c.kind() == K::CheckBox) {
                b = new QCheckBox(parent);
            } else {
                b = new QRadioButton(parent);
                b->setAutoExclusive(false);  // the controls keep their groups themselves
            }
            // After the click, the widget is reset from the control's value, undoing Qt's own
            // toggle when the control does not take it. For example, an option clicked while the
            // control keeps it off is shown off again.
            QObject::connect(b, &QAbstractButton::clicked, b, [this, &c, b] {
                guarded([&c] { c.click(); });
                apply(c, Prop::Value, b);  // the control decides the state, not the widget
            });
            w = b;
            break;
        }
        case K::ComboBox: {
            auto* cb = new QComboBox(parent);
            auto& combo = static_cast<ComboBox&>(c);
            // Only the DropDownCombo style gets a line edit, and with it text tracking and key
            // filtering of that edit.
            cb->setEditable(combo.style() == ComboBox::Style::DropDownCombo);
            QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), cb,
                             [&combo](int i) { guarded([&] { combo.setListIndex(i); }); });
            if (cb->lineEdit()) {
                QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb,
                                 [&combo](const QString& s) {
                                     guarded([&] { combo.setText(s.toStdString()); });
                                 });
                v.keys->targets[cb->lineEdit()] = &c;
                cb->lineEdit()->installEventFilter(v.keys);
            }
            // The combo box itself is watched as well as its line edit.
            v.keys->targets[cb] = &c;
            cb->installEventFilter(v.keys);
            w = cb;
            break;
        }
        case K::ListBox:
        case K::FileListBox: {
            auto* lw = new QListWidget(parent);
            auto& list = static_cast<ListControl&>(c);
            // Any change of the current row, by mouse or by keys, sets the control's index.
            QObject::connect(lw, &QListWidget::currentRowChanged, lw,
                             [&list](int row) { guarded([&] { list.setListIndex(row); }); });
            w = lw;
            break;
        }
        case K::ListView: {
            auto* tw = new QTreeWidget(parent);
            tw->setRootIsDecorated(false);
            tw->setUniformRowHeights(true);
            auto& lv = static_cast<ListView&>(c);
            // Moving with the keys selects a row too; only a click raises the event.
            QObject::connect(tw, &QTreeWidget::currentItemChanged, tw,
                             [tw, &lv](QTreeWidgetItem* item, QTreeWidgetItem*) {
                                 // A null item, meaning the selection was cleared, becomes index
                                 // -1.
                                 int row = item ? tw->indexOfTopLevelItem(item) : -1;
                                 guarded([&] { lv.setListIndex(row); });
                             });
            QObject::connect(tw, &QTreeWidget::itemClicked, tw,
                             [tw, &lv](QTreeWidgetItem* item, int) {
                                 int row = tw->indexOfTopLevelItem(item);
                                 guarded([&] { lv.clickRow(row); });
                             });
            w = tw;
            break;
        }
        case K::ProgressBar: {
            auto* pb = new QProgressBar(parent);
            pb->setRange(0, kProgressSteps);
            pb->setTextVisible(false);
            w = pb;
            break;
        }
        case K::Shape:
            w = new ShapeWidget(static_cast<ui::Shape*>(&c), parent);
            break;
        case K::Frame:
            w = new QGroupBox(parent);
            break;
        case K::Picture:
        case K::AnimatedPicture:
            w = new QLabel(parent);
            break;
        case K::Timer:
            break;  // no widget: the host's pump runs it
    }
    // A binding is stored for every control, widgetless timers included, so dropControl and
    // release can unsubscribe each of them.
    View::Binding b;
    b.widget = w;
    if (w) {
        w->setObjectName(qs(widgetName(c)));
        // Prop::All pushes every property once, so the new widget starts in the control's state.
        apply(c, Prop::All, w);
    }
    // The callback captures v by reference and finds the widget through bindings on every call, so
    // a widget Qt already deleted (a null QPointer) is skipped.
    b.subscription = c.subscribe([this, &v](Control& ctl, Prop p) {
        auto it = v.bindings.find(&ctl);
        if (it != v.bindings.end() && it->second.widget) apply(ctl, p, it->second.widget);
    });
    v.bindings[&c] = b;
}

// --- model to widget ---

void QtHost::Impl::apply(Control& c, Prop what, QWidget* w) {
    // Signals stay blocked for the whole update, so setting text, index or check state here never
    // calls back into the control.
    QSignalBlocker block(w);
    auto is = [what](Prop p) { return what == Prop::All || what == p; };
    if (is(Prop::Geometry)) {
        const Rect& r = c.geometry();
        w->setGeometry(r.left, r.top, r.width, r.height);
    }
    if (is(Prop::Enabled)) w->setEnabled(c.enabled());
    if (is(Prop::Visible)) w->setVisible(c.visible());
    if (is(Prop::ToolTip)) w->setToolTip(qs(c.toolTip()));
    // Focus is applied only when asked for on its own, never as part of Prop::All, so binding a
    // control does not move the focus.
    if (what == Prop::Focus) w->setFocus();

    using K = Control::Kind;
    switch (c.kind()) {
        // Labels and frames pass through labelText to drop '&' markers, while buttons, check boxes
        // and option buttons show the caption as it stands.
        case K::Label:
            if (is(Prop::Caption))
                static_cast<QLabel*>(w)->setText(labelText(static_cast<Label&>(c).caption()));
            break;
        case K::Button:
            if (is(Prop::Caption))
                static_cast<QPushButton*>(w)->setText(qs(static_cast<Button&>(c).caption()));
            break;
        case K::TextBox: {
            auto* e = static_cast<QLineEdit*>(w);
            auto& t = static_cast<TextBox&>(c);
            // The text is set only when it differs, so the cursor stays where it is while the user
            // types.
            if (is(Prop::Text) && e->text().toStdString() != t.text()) e->setText(qs(t.text()));
            if (is(Prop::Locked)) e->setReadOnly(t.locked());
            break;
        }
        case K::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            auto& chk = static_cast<CheckBox&>(c);
            if (is(Prop::Caption)) b->setText(qs(chk.caption()));
            if (is(Prop::Value)) {
                // Tristate is on only while the value is Grayed, so Qt's partial state appears for
                // that value alone.
                b->setTristate(chk.value() == CheckBox::Grayed);
                b->setCheckState(chk.value() == CheckBox::Checked  ? Qt::Checked
                                 : chk.value() == CheckBox::Grayed ? Qt::PartiallyChecked
                                                                   : Qt::Unchecked);
            }
            break;
        }
        case K::OptionButton: {
            auto* b = static_cast<QRadioButton*>(w);
            auto& opt = static_cast<OptionButton&>(c);
            if (is(Prop::Caption)) b->setText(qs(opt.caption()));
            if (is(Prop::Value)) b->setChecked(opt.value());
            break;
        }
        case K::ComboBox: {
            auto* cb = static_cast<QComboBox*>(w);
            auto& combo = static_cast<ComboBox&>(c);
            if (is(Prop::Items)) {
                // Items are rebuilt from scratch, and then the index and, for editable boxes, the
                // edit text are reapplied, because clearing resets both.
                cb->clear();
                for (const auto& item : combo.items())
                    cb->addItem(qs(item));
            }
            if (is(Prop::Items) || is(Prop::ListIndex)) cb->setCurrentIndex(combo.listIndex());
            // The edit text is rewritten only when it differs, so typing is not disturbed.
            if ((is(Prop::Items) || is(Prop::ListIndex) || is(Prop::Text)) && cb->isEditable() &&
                cb->currentText().toStdString() != combo.text())
                cb->setEditText(qs(combo.text()));
            break;
        }
        case K::ListBox:
        case K::FileListBox: {
            auto* lw = static_cast<QListWidget*>(w);
            auto& list = static_cast<ListControl&>(c);
            if (is(Prop::Items)) {
                lw->clear();
                for (const auto& item : list.items())
                    lw->addItem(qs(item));
            }
            if (is(Prop::Items) || is(Prop::ListIndex)) {
                lw->setCurrentRow(list.listIndex());
                // An index below zero also clears any visible selection.
                if (list.listIndex() < 0) lw->clearSelection();
            }
            // Scrolling needs at least one item; the top index is placed at the top of the view.
            if ((is(Prop::Items) || is(Prop::TopIndex)) && list.listCount() > 0)
                lw->scrollToItem(lw->item(list.topIndex()), QAbstractItemView::PositionAtTop);
            break;
        }
        case K::ListView: {
            auto* tw = static_cast<QTreeWidget*>(w);
            auto& lv = static_cast<ListView&>(c);
            if (is(Prop::Columns)) {
                QStringList headers;
                for (const auto& h : lv.columns())
                    headers << qs(h);
                // At least one column is kept even with no headers, so the rows still have a
                // column to show in.
                tw->setColumnCount(std::max<int>(1, headers.size()));
                tw->setHeaderLabels(headers);
                const auto& widths = lv.columnWidths();
                // Only positive widths are applied; a zero or negative width leaves Qt's width for
                // that column.
                for (int i = 0; i < static_cast<int>(widths.size()); ++i)
                    if (widths[static_cast<size_t>(i)] > 0)
                        tw->setColumnWidth(i, widths[static_cast<size_t>(i)]);
            }
            if (is(Prop::Items)) {
                tw->clear();
                for (const auto& row : lv.rows()) {
                    QStringList cells;
                    for (const auto& cell : row)
                        cells << qs(cell);
                    tw->addTopLevelItem(new QTreeWidgetItem(cells));
                }
            }
            if (is(Prop::Items) || is(Prop::ListIndex)) {
                if (lv.listIndex() >= 0)
                    tw->setCurrentItem(tw->topLevelItem(lv.listIndex()));
                else
                    tw->clearSelection();
            }
            // Unlike the list box, rows are scrolled only on an explicit TopIndex change, not
            // after the items are rebuilt.
            if (is(Prop::TopIndex) && lv.rowCount() > 0)
                tw->scrollToItem(tw->topLevelItem(lv.topIndex()));
            break;
        }
        case K::ProgressBar: {
            auto& bar = static_cast<ProgressBar&>(c);
            // Every property change recomputes the bar: the value's share of min..max is scaled to
            // the 10000 steps and rounded to the nearest step.
            double share = (bar.value() - bar.min()) / (bar.max() - bar.min());
            static_cast<QProgressBar*>(w)->setValue(
                static_cast<int>(std::lround(share * kProgressSteps)));
            break;
        }
        case K::Shape:
            // Any property change schedules a repaint, and paintEvent reads the shape's current
            // state when it runs.
            w->update();
            break;
        case K::Frame:
            if (is(Prop::Caption))
                static_cast<QGroupBox*>(w)->setTitle(labelText(static_cast<Frame&>(c).caption()));
            break;
        case K::Picture:
        case K::AnimatedPicture: {
            if (!is(Prop::Picture)) break;
            auto* l = static_cast<QLabel*>(w);
            auto& pic = static_cast<Picture&>(c);
            l->setScaledContents(pic.stretch());
            // The previous movie is detached and deleted before a new picture is set, and an empty
            // file name just clears the label.
            if (QMovie* old = l->movie()) {
                l->setMovie(nullptr);
                delete old;
            }
            if (pic.file().empty()) {
                l->clear();
            } else if (c.kind() == K::AnimatedPicture) {
                // The movie is parented to the label, so it also goes when the label is deleted.
                auto* movie = new QMovie(qs(pic.file()), QByteArray(), l);
                l->setMovie(movie);
                movie->start();
            } else {
                l->setPixmap(QPixmap(qs(pic.file())));
            }
            break;
        }
        case K::Timer:
            break;
    }
}

// --- tearing down ---

void QtHost::Impl::dropControl(View& v, Control* c, bool unsubscribe) {
    auto it = v.bindings.find(c);
    if (it == v.bindings.end()) return;
    if (unsubscribe) c->unsubscribe(it->second.subscription);
    if (QWidget* w = it->second.widget) {
        // Key-filter entries are removed for the widget and for every child, such as a combo box's
        // line edit, so a stale address can never match a later object created at the same place.
        v.keys->targets.erase(w);
        for (QObject* child : w->findChildren<QObject*>())
            v.keys->targets.erase(child);
        // The shape pointer is cleared because the widget may wait in the graveyard after its
        // control is gone.
        if (auto* shape = dynamic_cast<ShapeWidget*>(w)) shape->shape = nullptr;
        bury(w);
    }
    v.bindings.erase(it);
}

void QtHost::Impl::release(const Form* form, bool formAlive) {
    auto it = views.find(form);
    if (it == views.end()) return;
    // The view is taken out of the map first, so any callback raised during teardown finds no view
    // and does nothing.
    std::unique_ptr<View> v = std::move(it->second);
    views.erase(it);
    for (auto& [c, b] : v->bindings) {
        // formAlive is false only for the Destroyed event; in that case no unsubscribe call is
        // made on the form or on its controls.
        if (formAlive) c->unsubscribe(b.subscription);
        if (auto* shape = dynamic_cast<ShapeWidget*>(b.widget.data())) shape->shape = nullptr;
    }
    if (formAlive) v->form->unsubscribe(v->formSubscription);
    v->keys->targets.clear();
    // Detaching the window from the form stops a later close event from calling unload.
    v->window->form = nullptr;
    v->window->blockSignals(true);
    // Every child's signals are blocked as well, so nothing reaches a control while the window
    // waits in the graveyard.
    for (QWidget* child : v->window->findChildren<QWidget*>())
        child->blockSignals(true);
    // Burying the window takes all of its child widgets with it.
    bury(v->window);
}

// --- the host ---

QtHost::QtHost() : impl_(std::make_unique<Impl>()) {
    // The pump is armed for now, so due timers run as soon as the event loop starts, and each run
    // rearms it.
    impl_->self = this;
    impl_->pump.setSingleShot(true);
    impl_->pump.setTimerType(Qt::PreciseTimer);
    // The lambda holds the Impl pointer; the pump is a member of Impl, so the pointer lives at
    // least as long as the pump.
    QObject::connect(&impl_->pump, &QTimer::timeout, [impl = impl_.get()] { impl->runTimers(); });
    impl_->armPump(Clock::now());
}

// The pump stops first so no timer runs during teardown. The remaining views are then released as
// if their forms had been unloaded, and deferred widgets are deleted.
QtHost::~QtHost() {
    impl_->pump.stop();
    while (!impl_->views.empty())
        impl_->release(impl_->views.begin()->first, true);
    flushGraveyard();
}

void QtHost::yield() {
    auto now = Clock::now();
    if (now - impl_->lastYield < kYieldPeriod) return;
    impl_->lastYield = now;
    // Events run first, then widgets buried by those events are deleted, then timers run. Like the
    // headless yield, it never waits for events to arrive.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    flushGraveyard();
    runDueTimers();
}

MsgResult QtHost::msgBox(std::string_view text, int style, std::string_view title) {
    using R = MsgResult;
    // The same button sets in the same order as defaultAnswer, paired with Qt's standard buttons.
    static const std::vector<std::pair<R, QMessageBox::StandardButton>> sets[] = {
        {{R::Ok, QMessageBox::Ok}},
        {{R::Ok, QMessageBox::Ok}, {R::Cancel, QMessageBox::Cancel}},
        {{R::Abort, QMessageBox::Abort},
         {R::Retry, QMessageBox::Retry},
         {R::Ignore, QMessageBox::Ignore}},
        {{R::Yes, QMessageBox::Yes}, {R::No, QMessageBox::No}, {R::Cancel, QMessageBox::Cancel}},
        {{R::Yes, QMessageBox::Yes}, {R::No, QMessageBox::No}},
        {{R::Retry, QMessageBox::Retry}, {R::Cancel, QMessageBox::Cancel}},
    };
    const auto& buttons = (style & 7) < 6 ? sets[style & 7] : sets[0];
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
    box.setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    // Bits 4–6 select the icon: 16, 32, 48 and 64 map to Critical, Question, Warning and
    // Information, and any other value leaves the box without an icon.
    switch (style & 0x70) {
        case mb::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case mb::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case mb::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case mb::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons)
        set |= b.second;
    box.setStandardButtons(set);
    // The default button follows bits 8–9 of the style; for example, YesNo|DefaultButton2 makes No
    // the default.
    R def = defaultAnswer(style);
    for (const auto& b : buttons)
        if (b.first == def) box.setDefaultButton(b.second);
    int pressed = box.exec();
    // exec returns the standard button pressed, which is mapped back to its MsgResult.
    for (const auto& b : buttons)
        if (b.second == pressed) return b.first;
    // Closed by the window manager: Escape's answer, which is Cancel where there is one.
    for (const auto& b : buttons)
        if (b.first == R::Cancel) return R::Cancel;
    // Without a Cancel button, a one-button box answers its only button and any other box answers
    // its default. For example, a closed YesNo box answers Yes, or No when DefaultButton2 is set.
    return buttons.size() == 1 ? buttons[0].first : def;
}

std::string QtHost::inputBox(std::string_view prompt, std::string_view title,
                             std::string_view defaultText) {
    QInputDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
    dialog.setLabelText(QString::fromUtf8(prompt.data(), static_cast<int>(prompt.size())));
    dialog.setTextValue(
        QString::fromUtf8(defaultText.data(), static_cast<int>(defaultText.size())));
    // A rejected dialog returns an empty string, the same as an empty entry.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

void QtHost::formShown(Form& form) {
    auto it = impl_->views.find(&form);
    // The view is built on the first show and reused afterwards, so a later show only raises the
    // existing window.
    View& v = it != impl_->views.end() ? *it->second : impl_->build(form);
    v.window->show();
    // The offscreen platform has no stacking and says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        v.window->raise();
        v.window->activateWindow();
    }
}

void QtHost::formUnloaded(Form& form) {
    impl_->release(&form, true);
}

void QtHost::runModal(Form& form) {
    QEventLoop loop;
    while (form.loaded() && form.visible()) {
        // Blocks until an event arrives. The pump guarantees a wake-up at least every 50 ms, so
        // timers, and forms that change without events, are still checked.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        // Running timers after each batch of events lets a timer close the form before the loop
        // condition is checked again.
        impl_->runTimers();
    }
}

void QtHost::repaintForm(Form& form) {
    if (QWidget* w = windowOf(form)) w->repaint();
}

QWidget* QtHost::windowOf(const Form& form) const {
    auto it = impl_->views.find(&form);
    return it == impl_->views.end() ? nullptr : it->second->window;
}

// Returns null for a form that was never shown or is already released, and for a control whose
// widget Qt has deleted.
QWidget* QtHost::widgetOf(const Control& control) const {
    auto it = impl_->views.find(&control.form());
    if (it == impl_->views.end()) return nullptr;
    auto b = it->second->bindings.find(const_cast<Control*>(&control));
    return b == it->second->bindings.end() ? nullptr : b->second.widget;
}

// --- installation ---

namespace {
// Held by plain pointers and deliberately not destroyed at exit: tearing a QApplication down from
// a static destructor races Qt's own static clean-up and crashes. uninstall() frees them.
QApplication* app = nullptr;
QtHost* installed = nullptr;
}  // namespace

// Repeated calls reuse the existing application and host and only make the host current again. An
// application created elsewhere is left alone and is not deleted by uninstall.
QtHost& install(int& argc, char** argv) {
    if (!QApplication::instance()) app = new QApplication(argc, argv);
    if (!installed) installed = new QtHost;
    setHost(installed);
    return *installed;
}

// The default host is restored only when this host is the current one, and the host is deleted
// before the application.
void uninstall() {
    if (&host() == installed) setHost(nullptr);
    delete installed;
    installed = nullptr;
    delete app;
    app = nullptr;
}

// Works only while the Qt host is current and the form has a window; otherwise it returns false
// without writing a file.
bool grabToPng(const Form& form, const std::string& path) {
    auto* qtHost = dynamic_cast<QtHost*>(&host());
    QWidget* window = qtHost ? qtHost->windowOf(form) : nullptr;
    if (!window) return false;
    QCoreApplication::processEvents();  // let pending layout and paint settle
    QPixmap image = window->grab();
    return !image.isNull() && image.save(qs(path), "PNG");
}

}  // namespace ui::qt
