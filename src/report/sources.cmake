# report subsystem: what the money went to, by comment and period
list(APPEND CORE_SOURCES
    report/report_comment.h
    report/report_comment.cpp
    report/report.h
    report/report.cpp
    report/report_text.h
    report/report_text.cpp
)
list(APPEND CORE_SOURCES
    report/report_pages.h
    report/report_pages.cpp
    report/report_settings.h
    report/report_settings.cpp
)
list(APPEND UI_SOURCES
    report/report_dialog.h
    report/report_dialog.cpp
)
