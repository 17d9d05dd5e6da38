#pragma once

class TForm1;
class TForm2;
class TForm3;

// What screen readers and keyboard users need of each window: accessible names, tooltips
// mirrored as accessible descriptions, a Tab order in reading order that stops only at
// operable controls, a visible focus on every one of them, and keys for the controls
// that the mouse works. Each runs once, as the last step of its window's construction.
void SetupMainWindowAccessibility(TForm1* Form);
void SetupGradientEditorAccessibility(TForm2* Form);
void SetupAboutAccessibility(TForm3* Form);
