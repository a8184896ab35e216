#pragma once
// The online users: every operator with his sign-in flag, time and program version, read when
// the list opens and again on "refresh".

#include "foundation/forms/TBaseModalForm.h"
#include "platform/data/ClientDataSet.h"

#include <memory>

class QAction;
class QMenu;
class TDBGridH;

class TFrmUserManage : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmUserManage(QWidget* parent = nullptr);
    ~TFrmUserManage() override;

    TDBGridH* DBGrid1;
    QMenu* PopupMenu1;
    QAction* N1;  // refresh

    tarvik::data::TClientDataSet* Users() const { return FUsers.get(); }
    void N1Click();

private:
    void SetGridTitles();
    std::unique_ptr<tarvik::data::TClientDataSet> FUsers;
};
