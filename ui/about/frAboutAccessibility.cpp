#include "ui/about/frAbout.h"

#include <QLabel>
#include <QPushButton>

#include "ui/widgets/accessibleControls.h"

void TForm3::SetupAccessibility() {
    TForm3* Form = this;
    NameControls({
        {Form->Image1, QStringLiteral("Slideshow")},
        {Form->Image2, QStringLiteral("Next slideshow picture")},
        {Form->Label5, Form->Label5->text()},
        {Form->Label7, Form->Label7->text()},
        {Form->Button1, QStringLiteral("OK")},
    });
    SetTabChain(Form, {Form->Label5, Form->Label7, Form->Button1});
    for (TLinkLabel* Link : {Form->Label5, Form->Label7}) {
        ActivateByKeys(
            Link,
            [Link] {
                if (Link->OnClick) Link->OnClick();
            },
            true);
        OutlineFocus(Link);
    }
    OutlineFocus(Form->Button1);
    // OK stays the button that Enter works when the window opens.
    FocusOnShow(Form, Form->Button1);
    NameArrowButtons(Form);
    MirrorToolTips(Form);
}
