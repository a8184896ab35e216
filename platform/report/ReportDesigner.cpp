/*
 * Edits the template inside the report in place, through a tree of its bands and objects, and
 * shows the outcome at once by running the whole report again for a preview. The tree is the only
 * record of what is selected: its items carry indexes into the template's vectors, and the
 * handlers read those back before they touch anything. Changes to the structure alter the vectors
 * first and then rebuild the tree, which refills the property table and the preview. Property
 * edits go straight to the template and update only the affected texts, and the one flag m_filling
 * keeps the code's own changes to the widgets from being taken for the user's.
 */
#include "platform/report/ReportDesigner.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/TemplateProperties.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik::report {

namespace {

// Both roles sit in column 0 of each structure item and hold positions, not pointers, so they hold
// good only until bands or objects are inserted, removed or swapped.
constexpr int kBandRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;
// Low on purpose of size: a page 210 mm wide becomes 210 / 25.4 * 48, which is 396 whole pixels.
constexpr double kPreviewDpi = 48.0;

// The type name serves both as the tail of the text key and as the fallback caption. Menus pass an
// empty name and so get the type alone, without the colon.
QString ItemCaption(const QString& typeName, const QString& name)
{
    const QString shown = Text(QStringLiteral("Report") + typeName, typeName);
    return name.isEmpty() ? shown : shown + QStringLiteral(": ") + name;
}

} // namespace

// Keeps a reference to the report, which must outlive the dialog. The order matters here: the
// table and the side panel's preview label have to exist before the first FillStructure, which
// writes to both.
ReportDesigner::ReportDesigner(Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(Text(QStringLiteral("ReportDesignerCaption"), QStringLiteral("Report designer")) + QStringLiteral(" - ")
                   + report.FileName());
    setModal(true);

    m_structure = new QTreeWidget(this);
    m_structure->setObjectName(QStringLiteral("tvStructure"));
    m_structure->setHeaderHidden(true);
    // Also fires while the tree is cleared and rebuilt, which is why FillProperties returns at
    // once when m_filling is set.
    connect(m_structure, &QTreeWidget::currentItemChanged, this, [this] { FillProperties(); });

    m_properties = new QTableWidget(0, 2, this);
    m_properties->setObjectName(QStringLiteral("tblProperties"));
    m_properties->setHorizontalHeaderLabels({Text(QStringLiteral("ReportProperty"), QStringLiteral("Property")),
                                             Text(QStringLiteral("ReportValue"), QStringLiteral("Value"))});
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->verticalHeader()->hide();
    // cellChanged reports changes made by code as well as by the user, so whoever writes to the
    // table must set m_filling first.
    connect(m_properties, &QTableWidget::cellChanged, this, &ReportDesigner::PropertyEdited);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_structure);
    splitter->addWidget(m_properties);
    splitter->addWidget(BuildSidePanel());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildToolBar());
    layout->addWidget(splitter, 1);
    resize(1100, 700);
    // The default selection is -1, -1, so the designer opens on the page.
    FillStructure({});
}

QWidget* ReportDesigner::BuildToolBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds to the row in call order, so the order of the calls below is the order on screen. The
    // button is returned for the caller to attach a menu or a click handler.
    const auto button = [this, row](const char* name, const QString& key, const QString& fallback) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(Text(key, fallback));
        row->addWidget(b);
        return b;
    };
    QToolButton* addBand = button("btnAddBand", QStringLiteral("ReportAddBand"), QStringLiteral("Add band"));
    auto* bandMenu = new QMenu(addBand);
    // This list fixes both which band types can be added and their order in the menu. The type
    // travels as an int, as the slot's signature asks, and AddBand casts it back.
    for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::MasterData,
                          BandType::PageFooter, BandType::ReportSummary, BandType::GroupHeader, BandType::GroupFooter,
                          BandType::DetailData, BandType::Child})
        bandMenu->addAction(ItemCaption(BandTypeName(type), QString()),
                            [this, type] { AddBand(static_cast<int>(type)); });
    addBand->setMenu(bandMenu);
    // InstantPopup opens the menu on a plain click; the button has no action of its own.
    addBand->setPopupMode(QToolButton::InstantPopup);
    QToolButton* addObject = button("btnAddObject", QStringLiteral("ReportAddObject"), QStringLiteral("Add object"));
    auto* objectMenu = new QMenu(addObject);
    for (ObjectType type : {ObjectType::Text, ObjectType::Picture, ObjectType::Barcode, ObjectType::Line, ObjectType::Frame,
                            ObjectType::RichText, ObjectType::CheckBox, ObjectType::Gradient, ObjectType::OLE,
                            ObjectType::CrossTab, ObjectType::Chart})
        objectMenu->addAction(ItemCaption(ObjectTypeName(type), QString()),
                              [this, type] { AddObject(static_cast<int>(type)); });
    addObject->setMenu(objectMenu);
    addObject->setPopupMode(QToolButton::InstantPopup);
    connect(button("btnDelete", QStringLiteral("ReportDelete"), QStringLiteral("Delete")), &QToolButton::clicked, this,
            &ReportDesigner::DeleteSelected);
    // The order of the bands is the report's structure (groups around their master band,
    // children after their band).
    connect(button("btnMoveUp", QStringLiteral("ReportMoveUp"), QStringLiteral("Move up")), &QToolButton::clicked, this,
            [this] { MoveSelected(-1); });
    connect(button("btnMoveDown", QStringLiteral("ReportMoveDown"), QStringLiteral("Move down")), &QToolButton::clicked,
            this, [this] { MoveSelected(1); });
    // The stretch takes up the free width, which pushes Save and Close to the right edge.
    row->addStretch();
    connect(button("btnSave", QStringLiteral("ReportSave"), QStringLiteral("Save")), &QToolButton::clicked, this,
            &ReportDesigner::Save);
    // Closing does not undo anything: edits are already in the report's template in memory, and
    // only Save writes them to the file.
    connect(button("btnClose", QStringLiteral("ReportClose"), QStringLiteral("Close")), &QToolButton::clicked, this,
            &QDialog::reject);
    return bar;
}

QWidget* ReportDesigner::BuildSidePanel()
{
    auto* tabs = new QTabWidget(this);
    auto* fields = new QTreeWidget(tabs);
    fields->setObjectName(QStringLiteral("tvFields"));
    fields->setHeaderHidden(true);
    // The fields are listed once, when the dialog is built, each in the form an expression uses:
    // field Total of data set Orders reads <Orders."Total">.
    for (const ReportDataSet* ds : m_report.DataSets()) {
        auto* top = new QTreeWidgetItem(fields, {ds->UserName()});
        for (const QString& f : ds->FieldNames())
            new QTreeWidgetItem(top, {QStringLiteral("<%1.\"%2\">").arg(ds->UserName(), f)});
    }
    tabs->addTab(fields, Text(QStringLiteral("ReportDataSets"), QStringLiteral("Data")));

    auto* functionsPage = new QWidget(tabs);
    auto* functions = new QTreeWidget(functionsPage);
    functions->setObjectName(QStringLiteral("tvFunctions"));
    functions->setHeaderHidden(true);
    const FunctionRegistry& registry = m_report.Functions();
    // Each function item keeps its declaration and description, joined by a line break, in its
    // user data, so the label below can show them without looking the function up again.
    const auto addCategory = [functions](const QString& category, const std::vector<const ReportFunction*>& list) {
        auto* top = new QTreeWidgetItem(functions, {Text(QStringLiteral("Report_") + category, category)});
        for (const ReportFunction* f : list) {
            auto* item = new QTreeWidgetItem(top, {f->name});
            item->setData(0, Qt::UserRole, f->declaration + QLatin1Char('\n')
                                                + Text(QStringLiteral("ReportFunc_") + f->name, f->description));
        }
    };
    for (const QString& category : registry.Categories())
        addCategory(category, registry.InCategory(category));
    // The engine evaluates aggregates itself and lists them apart from the registry, so they are
    // added as one more category. Taking pointers is sound because AggregateFunctions returns a
    // static vector, and front() relies on that list not being empty.
    std::vector<const ReportFunction*> aggregates;
    for (const ReportFunction& f : AggregateFunctions())
        aggregates.push_back(&f);
    addCategory(aggregates.front()->category, aggregates);
    m_declaration = new QLabel(functionsPage);
    m_declaration->setObjectName(QStringLiteral("lblDeclaration"));
    m_declaration->setWordWrap(true);
    m_declaration->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The item is null when nothing is current, and the label is then emptied.
    connect(functions, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_declaration->setText(item ? item->data(0, Qt::UserRole).toString() : QString());
    });
    auto* fl = new QVBoxLayout(functionsPage);
    fl->addWidget(functions, 1);
    fl->addWidget(m_declaration);
    tabs->addTab(functionsPage, Text(QStringLiteral("ReportFunctions"), QStringLiteral("Functions")));

    // One label serves two uses: the picture of the first page, or the error text when the report
    // cannot run, for which the word wrap is set.
    m_preview = new QLabel(tabs);
    m_preview->setObjectName(QStringLiteral("lblLivePreview"));
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_preview->setWordWrap(true);
    tabs->addTab(m_preview, Text(QStringLiteral("ReportLivePreview"), QStringLiteral("Preview")));
    return tabs;
}

// Rebuilds the tree from the template and selects the item at the given indexes. If no band or
// object matches, the page is selected. Call it after any change to the number or order of bands
// or objects, since the old items then carry wrong indexes.
void ReportDesigner::FillStructure(Selection select)
{
    // Clearing the tree can change the current item while the old items still hold indexes from
    // before the change. After a deletion such an index may lie past the end of the vector, so
    // FillProperties must not run until the rebuild is done.
    m_filling = true;
    m_structure->clear();
    const ReportTemplate& tpl = m_report.Template();
    auto* page = new QTreeWidgetItem(m_structure, {Text(QStringLiteral("ReportPage"), QStringLiteral("Page"))});
    page->setData(0, kBandRole, -1);
    page->setData(0, kObjectRole, -1);
    QTreeWidgetItem* current = page;
    for (int b = 0; b < static_cast<int>(tpl.bands.size()); ++b) {
        const ReportBand& band = tpl.bands[static_cast<size_t>(b)];
        auto* bandItem = new QTreeWidgetItem(page, {ItemCaption(BandTypeName(band.type), band.name)});
        bandItem->setData(0, kBandRole, b);
        bandItem->setData(0, kObjectRole, -1);
        if (select.band == b && select.object < 0)
            current = bandItem;
        for (int o = 0; o < static_cast<int>(band.objects.size()); ++o) {
            const ReportObject& object = band.objects[static_cast<size_t>(o)];
            // An object without a name is shown by its text; PropertyEdited uses the same rule
            // when it renames the item.
            auto* item = new QTreeWidgetItem(bandItem, {ItemCaption(ObjectTypeName(object.type),
                                                                     object.name.isEmpty() ? object.text : object.name)});
            item->setData(0, kBandRole, b);
            item->setData(0, kObjectRole, o);
            if (select.band == b && select.object == o)
                current = item;
        }
    }
    m_structure->expandAll();
    m_filling = false;
    // The flag has to be off by now, or the table would keep the properties of the former
    // selection. The direct call to FillProperties fills the table even if setting the current
    // item raises no signal.
    m_structure->setCurrentItem(current);
    FillProperties();
    UpdatePreview();
}

// Without a current item the result is the default Selection, which stands for the page. Callers
// therefore test band before object, and use object as an index only when it is not negative.
ReportDesigner::Selection ReportDesigner::Selected() const
{
    const QTreeWidgetItem* item = m_structure->currentItem();
    if (!item)
        return {};
    return {item->data(0, kBandRole).toInt(), item->data(0, kObjectRole).toInt()};
}

// Picks the page, band or object by the signs of the two indexes and lists its properties, one per
// row.
void ReportDesigner::FillProperties()
{
    if (m_filling)
        return;
    const Selection s = Selected();
    ReportTemplate& tpl = m_report.Template();
    std::vector<PropertyValue> values;
    if (s.band < 0)
        values = PageProperties(tpl.page);
    else if (s.object < 0)
        values = BandProperties(tpl.bands[static_cast<size_t>(s.band)]);
    else
        values = ObjectProperties(tpl.bands[static_cast<size_t>(s.band)].objects[static_cast<size_t>(s.object)]);
    // setItem raises cellChanged, which would otherwise write each value back into the template
    // while the table is half filled. Clearing the flag at the end cannot cut short an outer fill,
    // because the method has already returned if one was running.
    m_filling = true;
    m_properties->setRowCount(static_cast<int>(values.size()));
    for (int row = 0; row < static_cast<int>(values.size()); ++row) {
        auto* name = new QTableWidgetItem(values[static_cast<size_t>(row)].name);
        // Enabled but not editable: PropertyEdited uses this text as the key of the property to
        // set.
        name->setFlags(Qt::ItemIsEnabled);
        m_properties->setItem(row, 0, name);
        m_properties->setItem(row, 1, new QTableWidgetItem(values[static_cast<size_t>(row)].value));
    }
    m_filling = false;
}

// Writes the edited cell to the template, then reads all the properties back, so that the table
// shows what the template really holds rather than what was typed.
void ReportDesigner::PropertyEdited(int row, int column)
{
    if (m_filling || column != 1)
        return;
    const Selection s = Selected();
    const QString name = m_properties->item(row, 0)->text();
    const QString value = m_properties->item(row, 1)->text();
    ReportTemplate& tpl = m_report.Template();
    std::vector<PropertyValue> now;
    // Stays empty for the page, whose tree item keeps its fixed caption. For bands and objects it
    // is rebuilt after the edit, because the edit may have changed the name, the type or the text
    // it is made from.
    QString caption;
    if (s.band < 0) {
        SetPageProperty(tpl.page, name, value);
        now = PageProperties(tpl.page);
    } else if (s.object < 0) {
        ReportBand& band = tpl.bands[static_cast<size_t>(s.band)];
        SetBandProperty(band, name, value);
        now = BandProperties(band);
        caption = ItemCaption(BandTypeName(band.type), band.name);
    } else {
        ReportObject& object = tpl.bands[static_cast<size_t>(s.band)].objects[static_cast<size_t>(s.object)];
        SetObjectProperty(object, name, value);
        now = ObjectProperties(object);
        caption = ItemCaption(ObjectTypeName(object.type), object.name.isEmpty() ? object.text : object.name);
    }
    // A refused value shows the property as it stays.
    m_filling = true;
    for (const PropertyValue& p : now)
        if (p.name == name)
            m_properties->item(row, 1)->setText(p.value);
    if (!caption.isEmpty())
        m_structure->currentItem()->setText(0, caption);
    m_filling = false;
    // A band of another type offers other properties: the table is rebuilt once the editor closed.
    if (static_cast<int>(now.size()) != m_properties->rowCount())
        QMetaObject::invokeMethod(this, [this] { FillProperties(); }, Qt::QueuedConnection);
    UpdatePreview();
}

// A new band goes after the selected one (at the end when the page is selected).
void ReportDesigner::AddBand(int type)
{
    ReportBand band;
    band.type = static_cast<BandType>(type);
    auto& bands = m_report.Template().bands;
    // With an object selected this is the index of its band, so the new band goes after that band.
    // With three bands, selecting band 1 inserts at 2, and selecting the page inserts at 3, the
    // end.
    const int selected = Selected().band;
    const int at = selected < 0 ? static_cast<int>(bands.size()) : selected + 1;
    bands.insert(bands.begin() + at, band);
    FillStructure({at, -1});
}

// Does nothing for the page, for an object or past either end: of three bands, band 0 cannot go to
// -1 nor band 2 to 3. The test on s.band is needed by itself, since the page's -1 plus a step of 1
// gives 0, a valid target.
void ReportDesigner::MoveSelected(int step)
{
    const Selection s = Selected();
    auto& bands = m_report.Template().bands;
    const int to = s.band + step;
    if (s.band < 0 || s.object >= 0 || to < 0 || to >= static_cast<int>(bands.size()))
        return;
    // The objects live inside their band and move with it. The selection follows to the new index,
    // so repeated clicks carry the same band on.
    std::swap(bands[static_cast<size_t>(s.band)], bands[static_cast<size_t>(to)]);
    FillStructure({to, -1});
}

// Needs a band to put the object in, so it does nothing while the page is selected. With an object
// selected, the new one joins the same band, at the end.
void ReportDesigner::AddObject(int type)
{
    const Selection s = Selected();
    if (s.band < 0)
        return;
    ReportObject object;
    object.type = static_cast<ObjectType>(type);
    auto& objects = m_report.Template().bands[static_cast<size_t>(s.band)].objects;
    objects.push_back(object);
    // Selects the new object by its index: in a band that had two objects it is 2.
    FillStructure({s.band, static_cast<int>(objects.size()) - 1});
}

// The page cannot be deleted. Deleting a band takes its objects along and selects the page;
// deleting an object selects the band it was in.
void ReportDesigner::DeleteSelected()
{
    const Selection s = Selected();
    ReportTemplate& tpl = m_report.Template();
    if (s.band < 0)
        return;
    if (s.object < 0) {
        tpl.bands.erase(tpl.bands.begin() + s.band);
        FillStructure({});
    } else {
        auto& objects = tpl.bands[static_cast<size_t>(s.band)].objects;
        objects.erase(objects.begin() + s.object);
        FillStructure({s.band, -1});
    }
}

// The dialog stays open either way; a failure is reported through the report's own message.
void ReportDesigner::Save()
{
    if (!m_report.SaveToFile())
        m_report.ShowMessage(m_report.LastError());
}

// Runs the complete report, though only its first page is drawn, so each edit costs a full pass
// over the data. The run also moves the data sets its bands walk, which start again from their
// first record.
void ReportDesigner::UpdatePreview()
{
    PreparedReport prepared;
    QString error;
    // A template that is unfinished, such as a detail band without a master band before it, ends
    // up here: its message takes the place of the page until an edit makes the report run.
    if (!RunReport(m_report.Template(), m_report.DataSets(), m_report.Functions(), m_report.OnGetValue, prepared, error)) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(error);
        return;
    }
    // front() is valid because a successful run has started at least one page, even with no data.
    const PreparedPage& page = prepared.pages.front();
    QImage image(static_cast<int>(page.width / 25.4 * kPreviewDpi), static_cast<int>(page.height / 25.4 * kPreviewDpi),
                 QImage::Format_RGB32);
    // A new QImage has undefined contents, and the page's items do not paint a background for the
    // whole sheet.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, kPreviewDpi);
    // The painter must let go of the image before it is converted to a pixmap.
    painter.end();
    m_preview->setPixmap(QPixmap::fromImage(image));
}

} // namespace tarvik::report
