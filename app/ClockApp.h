// The application object: makes the main window "Clock".
#pragma once

#include "platform/owl/Application.h"

class TClockApp : public TApplication {
  public:
    TClockApp();
    ~TClockApp() override;

  protected:
    void InitMainWindow() override;
};
