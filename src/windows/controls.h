#pragma once

// Every control of the toolkit, for window code.
#include "check_list_box.h"
#include "color_box.h"
#include "control_color.h"
#include "dataset_model.h"
#include "db_check_box.h"
#include "db_combo_box.h"
#include "db_edit.h"
#include "db_grid.h"
#include "db_image.h"
#include "db_lookup_combo_box.h"
#include "mask_edit.h"
#include "month_calendar.h"
#include "speed_button.h"
#include "string_grid.h"
