{ The form of the check: its layout is whatever mainform.lfm says, here the file as
  `deskside shrink` wrote it. Once the form is shown and laid out, every control's bounds are
  printed as "Name Left Top Width Height", the form's client size as the form's own line. }
unit MainForm;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Forms, Controls, StdCtrls, ExtCtrls, Buttons, Grids;

type
  TReportForm = class(TForm)
    TitleLabel: TLabel;
    NameLabel: TLabel;
    NameEdit: TEdit;
    NotesMemo: TMemo;
    KindCombo: TComboBox;
    OptionsPanel: TPanel;
    PanelLabel: TLabel;
    AgreeCheck: TCheckBox;
    Figures: TGroupBox;
    FigureEdit: TEdit;
    Marker: TShape;
    Divider: TBevel;
    Lines: TStringGrid;
    OkButton: TButton;
    CancelButton: TBitBtn;
  protected
    procedure DoShow; override;
  private
    procedure Report(Data: PtrInt);
  end;

var
  ReportForm: TReportForm;

implementation

{$R *.lfm}

procedure TReportForm.DoShow;
begin
  inherited DoShow;
  Application.QueueAsyncCall(@Report, 0);
end;

procedure TReportForm.Report(Data: PtrInt);
var
  i: Integer;
  c: TControl;
begin
  WriteLn(Name, ' ', ClientWidth, ' ', ClientHeight);
  for i := 0 to ComponentCount - 1 do
    if Components[i] is TControl then
    begin
      c := TControl(Components[i]);
      WriteLn(c.Name, ' ', c.Left, ' ', c.Top, ' ', c.Width, ' ', c.Height);
    end;
  Flush(Output);
  Application.Terminate;
end;

end.
