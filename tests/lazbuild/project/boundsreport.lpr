{ Shows the form whose file deskside rewrote, prints the bounds its controls have once it is
  laid out, and ends. }
program boundsreport;

{$mode objfpc}{$H+}

uses
  Interfaces, Forms, MainForm;

begin
  Application.Scaled := False;
  Application.Initialize;
  Application.CreateForm(TReportForm, ReportForm);
  Application.Run;
end.
