// The settings of the slicing profile, in record and file order, one row each:
//   ZV_SETTING(type, Name, default, kind, min, max, unit, widget)
// type     FLOAT, INT, BOOL or TEXT. Text defaults are filled by SlicerParams::setDefaults.
// kind     how the expert settings dialog shows it: Number (a decimal field), Percent (a factor shown as a
//          percentage), Count (an integer field), Seconds (a float shown in whole seconds), Check, Group (a
//          checkable group box), Choice (a combo box's index), Text, Table (the raft table's own editor) or
//          Unshown (no field carries it).
// min, max the inclusive range a slicing job accepts, percent settings as fractions; -Inf, Inf: no bound.
// unit     the field's suffix, exactly as shown; "" where it shows none.
// widget   the dialog's widget; empty where it has none. An Unshown row may still name the widget that
//          would carry it, so the preview pane's rules about it hold once the form has it.
// The record, its JSON and variant forms, the job check, the dialog's binding and the preview pane's field
// rules all walk this one list: adding a setting is a row here and its widget in the form.
//
// No include guard: each user defines ZV_SETTING, or X(type, Name, default) for the first three columns only,
// includes this file and undefines its macro again.
#ifndef ZV_SETTING
#define ZV_SETTING(type, name, def, kind, min, max, unit, widget) X(type, name, def)
#define ZV_SETTING_ONLY_X
#endif

// Resolution, sliced height range and flow
ZV_SETTING(FLOAT, ExtrusionWidth, 0.4f, Number, 0.1, 10, " mm", seExtrusionWidth) // mm; unit of every width factor
// The dialog's range: 0.25 to 0.8 extrusion widths of 0.1 to 10 mm
ZV_SETTING(FLOAT, LayerHeight, 0.2f, Number, 0.025, 8, " mm", seLayerHeight)
ZV_SETTING(FLOAT, LayerRange_Bottom, 0.0f, Unshown, -100000, 100000, "", ) // heights beyond 100 m are on no printer
ZV_SETTING(FLOAT, LayerRange_Top, 10000.0f, Unshown, -100000, 100000, "", )
ZV_SETTING(FLOAT, FilamentDiameter, 1.75f, Number, 0.5, 5, " mm", seFilamentDiameter)
ZV_SETTING(FLOAT, ExtruderSpeedMult, 1.0f, Percent, 0.1, 10, "%", seExtruderSpeedMult)
// Vertical shell
ZV_SETTING(INT, VShellCnt, 2, Count, 1, 99, " loops", seVShellCnt)
ZV_SETTING(FLOAT, VShellOffset, 0.0f, Number, -1, 0, " mm", seVShellOffset)
ZV_SETTING(FLOAT, PerimeterWidth, 1.0f, Percent, 0.5, 1.5, "%", sePerimeterWidth)
ZV_SETTING(FLOAT, PerimeterSpeedMult, 0.6f, Percent, 0.1, 5, "%", sePerimeterSpeedMult)
ZV_SETTING(FLOAT, InnerLoopWidth, 1.0f, Percent, 0.5, 1.5, "%", seInnerLoopWidth)
ZV_SETTING(FLOAT, InnerLoopDensity, 1.0f, Percent, 0.5, 1.2, "%", seInnerLoopDensity)
ZV_SETTING(FLOAT, LoopInfillOverlap, 0.1f, Number, -2, 2, " EW", seLoopInfillOverlap)
ZV_SETTING(FLOAT, PathSmoothing, 0.08f, Number, 0, 9, "", sePathSmoothing)
ZV_SETTING(BOOL, FixWindingErrors, true, Check, -Inf, Inf, "", chFixWindingErrors)
// Horizontal (top and bottom) shell
ZV_SETTING(BOOL, HShellEnabled, true, Group, -Inf, Inf, "", gbHShellEnabled)
ZV_SETTING(INT, HShellType, 0, Choice, 0, 1, "", cbHShellType)
ZV_SETTING(INT, HShellCnt, 3, Count, 0, 99, "", seHShellCnt)
ZV_SETTING(INT, HShellCntBottom, 3, Count, 0, 99, "", seHShellCntBottom)
ZV_SETTING(FLOAT, HShellDensity, 1.0f, Percent, 0.5, 1.2, "%", seHShellDensity)
ZV_SETTING(FLOAT, HShellWidth, 1.0f, Percent, 0.5, 1.5, "%", seHShellWidth)
ZV_SETTING(FLOAT, HShellSpeedMult, 1.0f, Percent, 0.1, 5, "%", seHShellSpeedMult)
ZV_SETTING(FLOAT, HShellMinLineLen, 0.5f, Number, 0.5, 5, " EW", seHShellMinLineLen)
ZV_SETTING(FLOAT, HShellZigZagOptimization, 2.0f, Number, 0, 3, " EW", seHShellZigZagOptimization)
ZV_SETTING(FLOAT, HShellAngle, 45.0f, Number, -360, 360, "°", seHShellAngle)
ZV_SETTING(FLOAT, HShellAngleInc, 90.0f, Number, -360, 360, "°", seHShellAngleInc)
ZV_SETTING(BOOL, HShellMicroTravels, true, Check, -Inf, Inf, "", chHShellMicroTravels)
// Vase mode
ZV_SETTING(BOOL, VaseMode, false, Group, -Inf, Inf, "", gbVaseMode)
ZV_SETTING(BOOL, Spiralize, false, Check, -Inf, Inf, "", chSpiralize)
// Topmost shell
ZV_SETTING(BOOL, TopmostShellEnabled, false, Group, -Inf, Inf, "", gbTopmostShellEnabled)
ZV_SETTING(INT, TopmostShellType, 0, Choice, 0, 1, "", cbTopmostShellType)
ZV_SETTING(FLOAT, TopmostShellDensity, 1.0f, Percent, 0.1, 10, "%", seTopmostShellDensity)
ZV_SETTING(FLOAT, TopmostShellWidth, 1.0f, Percent, 0.1, 10, "%", seTopmostShellWidth)
ZV_SETTING(FLOAT, TopmostShellSpeedMult, 0.6f, Percent, 0.1, 10, "%", seTopmostShellSpeedMult)
// Infill
ZV_SETTING(BOOL, InfillEnabled, true, Group, -Inf, Inf, "", gbInfillEnabled)
ZV_SETTING(INT, InfillType, 0, Choice, 0, 5, "", cbInfillType)
ZV_SETTING(FLOAT, InfillDensity, 0.15f, Percent, 0.01, 1.2, "%", seInfillDensity)
ZV_SETTING(FLOAT, InfillWidth, 1.2f, Percent, 0.5, 1.5, "%", seInfillWidth)
ZV_SETTING(FLOAT, InfillSpeedMult, 1.25f, Percent, 0.1, 5, "%", seInfillSpeedMult)
ZV_SETTING(FLOAT, InfillAngle, 45.0f, Number, -360, 360, "°", seInfillAngle)
ZV_SETTING(FLOAT, InfillAngleInc, 90.0f, Number, -360, 360, "°", seInfillAngleInc)
// Islands: seams, entry points, drawing order
ZV_SETTING(FLOAT, PerimeterGap, 0.3f, Number, 0, 3, " EW", sePerimeterGap)
ZV_SETTING(FLOAT, LeadInLen, 2.0f, Number, 0, 5, " EW", seLeadInLen)
ZV_SETTING(FLOAT, LeadOutLen, 2.0f, Number, 0, 2, " EW", seLeadOutLen)
ZV_SETTING(INT, LeadInOutAngle, 15, Count, 0, 45, "°", seLeadInOutAngle)
ZV_SETTING(BOOL, LeadOutWipe, true, Check, -Inf, Inf, "", chLeadOutWipe)
ZV_SETTING(INT, IslandStartPos, 0, Choice, 0, 6, "", cbIslandStartPos)
ZV_SETTING(FLOAT, WeightFacingTowardsSource, 1.0f, Number, -10, 10, "", seWeightFacingTowardsSource)
ZV_SETTING(FLOAT, WeightCloseToSource, 0.0f, Unshown, -10, 10, "", seWeightCloseToSource) // the hidden field's range
ZV_SETTING(FLOAT, WeightProperCornerAngle, 3.0f, Number, -10, 10, "", seWeightProperCornerAngle)
ZV_SETTING(FLOAT, WeightNearToPreviousPoint, 0.5f, Number, -10, 10, "", seWeightNearToPreviousPoint)
ZV_SETTING(INT, OrderId, 0, Choice, 0, 7, "", cbOrderId)
ZV_SETTING(BOOL, WarmupFillEnabled, true, Check, -Inf, Inf, "", chWarmupFillEnabled)
ZV_SETTING(FLOAT, WarmupFillLen, 10.0f, Number, 0, 1000, " mm", seWarmupFillLen) // harmless however long; field: 100
ZV_SETTING(BOOL, AlternatingLoopDir, false, Check, -Inf, Inf, "", chAlternatingLoopDir)
ZV_SETTING(BOOL, IslandRetractPerimeter, false, Unshown, -Inf, Inf, "", )
ZV_SETTING(BOOL, IslandRetractHShell, false, Unshown, -Inf, Inf, "", )
// Variable layer height
ZV_SETTING(BOOL, VLHEnabled, false, Unshown, -Inf, Inf, "", gbVLHEnabled)
ZV_SETTING(FLOAT, VLHMinLayerHeight, 0.05f, Unshown, 0.01, 10, "", seVLHMinLayerHeight) // only with VLHEnabled
ZV_SETTING(INT, VLHResolution, 8, Unshown, -Inf, Inf, "", seVLHResolution) // checked as steps, not as a range
// Speeds and cooling times
ZV_SETTING(FLOAT, DrawSpeed, 60.0f, Number, 1, 500, " mm/s", seDrawSpeed)
ZV_SETTING(FLOAT, TravelSpeed, 120.0f, Number, 1, 500, " mm/s", seTravelSpeed)
ZV_SETTING(FLOAT, VerticalSpeed, 10.0f, Number, 1, 500, " mm/s", seVerticalSpeed)
ZV_SETTING(FLOAT, RetractSpeed, 50.0f, Number, 1, 500, " mm/s", seRetractSpeed)
ZV_SETTING(FLOAT, MinIslandTime, 2.0f, Seconds, 0, 50, " s", seMinIslandTime)
ZV_SETTING(FLOAT, MinLayerTime, 5.0f, Seconds, 0, 50, " s", seMinLayerTime)
ZV_SETTING(FLOAT, MinLayerSpeed, 20.0f, Number, 1, 200, " mm/s", seMinLayerSpeed)
// Support
ZV_SETTING(FLOAT, SupportWidth, 0.85f, Percent, 0.5, 1.5, "%", seSupportWidth)
ZV_SETTING(FLOAT, SoftSupportWidth, 0.5f, Percent, 0.5, 1.5, "%", seSoftSupportWidth)
ZV_SETTING(FLOAT, SupportSpeedMult, 1.0f, Percent, 0.1, 5, "%", seSupportSpeedMult)
// Travels
ZV_SETTING(BOOL, FarTravel, true, Group, -Inf, Inf, "", gbFarTravel)
ZV_SETTING(BOOL, AvoidCrossingPerimeters, true, Group, -Inf, Inf, "", gbAvoidCrossingPerimeters)
ZV_SETTING(BOOL, AvoidThresholdEnabled, true, Check, -Inf, Inf, "", chAvoidThresholdEnabled)
ZV_SETTING(FLOAT, AvoidThreshold, 5.0f, Percent, 1, 100, "%", seAvoidThreshold)
ZV_SETTING(INT, IslandHopping, 2, Choice, 0, 2, "", cbIslandHopping)
ZV_SETTING(FLOAT, TravelMinDist, 3.0f, Number, 0, 99.99, " mm", seTravelMinDist)
ZV_SETTING(FLOAT, TravelHeight, 0.0f, Number, 0, 99.99, " mm", seTravelHeight)
ZV_SETTING(FLOAT, TravelRetract, 1.0f, Number, 0, 99.99, " mm", seTravelRetract)
ZV_SETTING(FLOAT, TravelPrime, 1.0f, Number, 0, 99.99, " mm", seTravelPrime)
ZV_SETTING(INT, FarConditionCrossing, 2, Choice, 0, 2, "", cbFarConditionCrossing)
ZV_SETTING(INT, FarConditionAvoiding, 1, Choice, 0, 2, "", cbFarConditionAvoiding)
ZV_SETTING(INT, FarConditionDiffTypes, 1, Choice, 0, 2, "", cbFarConditionDiffTypes)
ZV_SETTING(INT, FarConditionSameTypes, 0, Choice, 0, 2, "", cbFarConditionSameTypes)
ZV_SETTING(BOOL, AvoidIslands, true, Unshown, -Inf, Inf, "", )
ZV_SETTING(BOOL, AvoidHoles, true, Unshown, -Inf, Inf, "", )
// First layer
ZV_SETTING(FLOAT, ZAdjust, 0.0f, Number, -20, 20, " mm", seZAdjust)
// 0 is allowed with a raft, which sets the first layer itself
ZV_SETTING(FLOAT, FirstLayerHeight, 0.2f, Number, 0.01, 10, " mm", seFirstLayerHeight)
ZV_SETTING(FLOAT, FirstLayerExtruderSpeedMult, 1.0f, Percent, 0.1, 10, "%", seFirstLayerExtruderSpeedMult)
ZV_SETTING(FLOAT, FirstLayerDrawSpeed, 40.0f, Number, 1, 500, " mm/s", seFirstLayerDrawSpeed)
ZV_SETTING(FLOAT, FirstLayerTravelSpeed, 0.75f, Percent, 0.01, 5, "%", seFirstLayerTravelSpeed)
ZV_SETTING(FLOAT, FirstLayerTemperature, 1.0f, Percent, 0.8, 1.5, "%", seFirstLayerTemperature)
// Skirt, brim and raft
ZV_SETTING(BOOL, SkirtEnable, true, Group, -Inf, Inf, "", gbSkirtEnable)
ZV_SETTING(FLOAT, SkirtOffset, 5.0f, Number, 1, 20, " mm", seSkirtOffset)
ZV_SETTING(INT, SkirtMinCount, 0, Count, 0, 100, " loops", seSkirtMinCount)
ZV_SETTING(FLOAT, SkirtMinLength, 250.0f, Number, 0, 1000, " mm", seSkirtMinLength)
ZV_SETTING(BOOL, BrimEnable, false, Group, -Inf, Inf, "", gbBrimEnable)
ZV_SETTING(INT, BrimCount, 4, Count, 0, 100, " loops", seBrimCount)
ZV_SETTING(BOOL, RaftEnable, false, Group, -Inf, Inf, "", gbRaftEnable)
ZV_SETTING(FLOAT, RaftOffset, 5.0f, Number, 1, 100, " mm", seRaftOffset)
ZV_SETTING(FLOAT, RaiseFirstObjectLayer, 0.25f, Number, 0, 20, " mm", seRaiseFirstObjectLayer)
ZV_SETTING(BOOL, RaftOnlyUnderSupport, false, Check, -Inf, Inf, "", chRaftOnlyUnderSupport)
ZV_SETTING(TEXT, RaftConfig, , Table, -Inf, Inf, "", tbRaftPreset) // the raft table; its cells are checked on their own
// Heating
ZV_SETTING(BOOL, HeadTempEnabled, true, Check, -Inf, Inf, "", chHeadTempEnabled)
ZV_SETTING(INT, HeadTemp, 215, Count, 0, 500, " °C", seHeadTemp)
ZV_SETTING(BOOL, HeadTempWait, true, Check, -Inf, Inf, "", chHeadTempWait)
ZV_SETTING(BOOL, HeadStandbyEnabled, false, Check, -Inf, Inf, "", chHeadStandbyEnabled)
ZV_SETTING(INT, HeadStandby, 175, Count, 0, 500, " °C", seHeadStandby)
ZV_SETTING(BOOL, Head2TempEnabled, true, Check, -Inf, Inf, "", chHead2TempEnabled)
ZV_SETTING(INT, Head2Temp, 215, Count, 0, 500, " °C", seHead2Temp)
ZV_SETTING(BOOL, Head2TempWait, true, Check, -Inf, Inf, "", chHead2TempWait)
ZV_SETTING(BOOL, Head2StandbyEnabled, false, Check, -Inf, Inf, "", chHead2StandbyEnabled)
ZV_SETTING(INT, Head2Standby, 175, Count, 0, 500, " °C", seHead2Standby)
ZV_SETTING(BOOL, BedTempEnabled, true, Check, -Inf, Inf, "", chBedTempEnabled)
ZV_SETTING(INT, BedTemp, 60, Count, 0, 300, " °C", seBedTemp)
ZV_SETTING(BOOL, BedTempWait, true, Check, -Inf, Inf, "", chBedTempWait)
ZV_SETTING(INT, HeatingOrder, 0, Choice, 0, 1, "", cbHeatingOrder)
ZV_SETTING(BOOL, HeatUpSimultaneously, true, Check, -Inf, Inf, "", chHeatUpSimultaneously)
ZV_SETTING(BOOL, LeaveTheHeatOn, false, Check, -Inf, Inf, "", chLeaveTheHeatOn)
// Fans
ZV_SETTING(BOOL, FanEnable, true, Group, -Inf, Inf, "", chFanEnable)
ZV_SETTING(FLOAT, FanSpeedPercent, 1.0f, Percent, 0, 1, " %", seFanSpeedPercent)
ZV_SETTING(INT, FanDisableOnFirstNLayer, 3, Count, 0, 99, " layers", seFanDisableOnFirstNLayer)
ZV_SETTING(BOOL, Fan2Enable, true, Group, -Inf, Inf, "", chFan2Enable)
ZV_SETTING(FLOAT, Fan2SpeedPercent, 1.0f, Percent, 0, 1, " %", seFan2SpeedPercent)
ZV_SETTING(INT, Fan2DisableOnFirstNLayer, 3, Count, 0, 99, " layers", seFan2DisableOnFirstNLayer)
// G-code texts and options
ZV_SETTING(TEXT, GCodeHeader, , Text, -Inf, Inf, "", mGCodeHeader)
ZV_SETTING(TEXT, GCodeFooter, , Text, -Inf, Inf, "", mGCodeFooter)
ZV_SETTING(TEXT, LayerScript, , Text, -Inf, Inf, "", mLayerScript)
ZV_SETTING(BOOL, UseG1ForTravel, false, Check, -Inf, Inf, "", chUseG1ForTravel)
ZV_SETTING(BOOL, DisplayPercentage, false, Check, -Inf, Inf, "", chDisplayPercentage)
// Head change (two heads)
ZV_SETTING(INT, HeadChangeStrategy, 2, Choice, 0, 2, "", cbHeadChangeStrategy)
ZV_SETTING(FLOAT, HeadChangeHeight, 0.0f, Number, 0, 100, " mm", seHeadChangeHeight)
ZV_SETTING(FLOAT, HeadChangeRetract, 4.0f, Number, 0, 100, " mm", seHeadChangeRetract)
ZV_SETTING(FLOAT, HeadChangeEnterRetract, 0.0f, Number, 0, 100, " mm", seHeadChangeEnterRetract)
ZV_SETTING(FLOAT, HeadChangeEnterPrime, 4.0f, Number, 0, 100, " mm", seHeadChangeEnterPrime)
ZV_SETTING(BOOL, HeadPreparationEnabled, false, Group, -Inf, Inf, "", gbHeadPreparationEnabled)
ZV_SETTING(FLOAT, HeadPreparationExtrusion, 3.0f, Number, 0, 100, " mm", seHeadPreparationExtrusion)
ZV_SETTING(BOOL, WiperPresent, true, Check, -Inf, Inf, "", chWiperPresent)
ZV_SETTING(BOOL, TarnHeadChange, true, Check, -Inf, Inf, "", chTarnHeadChange)
// Prime pillar
ZV_SETTING(BOOL, HasPillar, true, Group, -Inf, Inf, "", gbHasPillar)
ZV_SETTING(INT, PillarShape, 0, Choice, 0, 1, "", cbPillarShape)
// The field shows no decimals, so its 99.99 reads 100.
ZV_SETTING(FLOAT, PillarSize, 20.0f, Number, 1, 100, " mm", sePillarSize)
ZV_SETTING(INT, PillarFill, 1, Choice, 0, 1, "", cbPillarFill)
ZV_SETTING(FLOAT, PillarFilamentLength, 3.0f, Number, 0, 100, " mm", sePillarFilamentLength)
ZV_SETTING(FLOAT, PillarExtrusionMult, 1.1f, Percent, 0.5, 1.5, " %", sePillarExtrusionMult)
ZV_SETTING(FLOAT, PillarDensity, 1.1f, Percent, 0.5, 1.5, " %", sePillarDensity)
ZV_SETTING(FLOAT, PillarDrawMult, 1.0f, Percent, 0.8, 2, " %", sePillarDrawMult)
ZV_SETTING(INT, PillarSolidLayers, 3, Count, 0, 10, "", sePillarSolidLayers)
// Head assignment (two heads)
ZV_SETTING(INT, SkirtHead, 0, Choice, 0, 1, "", cbSkirtHead)
ZV_SETTING(INT, BrimHead, 0, Choice, 0, 1, "", cbBrimHead)
ZV_SETTING(INT, RaftHead, 0, Choice, 0, 1, "", cbRaftHead)
ZV_SETTING(INT, DualHeadSupportHead, 0, Choice, 0, 1, "", cbDualHeadSupportHead)
ZV_SETTING(INT, DualHeadSupportStrategy, 0, Choice, 0, 1, "", cbDualHeadSupportStrategy)
// Extras and G-code post-processing
ZV_SETTING(INT, StartupExtrude, 0, Count, 0, 100, " mm", seStartupExtrude)
ZV_SETTING(BOOL, AccelEnable, false, Group, -Inf, Inf, "", chAccelEnable)
// The acceleration ramps are checked only with AccelEnable on.
ZV_SETTING(FLOAT, AccelMax, 800.0f, Number, 1, 4000, " mm/s^2", seAccelMax)
ZV_SETTING(FLOAT, AccelMinSpeed, 10.0f, Number, 1, 1000, " mm/s", seAccelMinSpeed)
ZV_SETTING(FLOAT, AccelCornerCoef, 4.0f, Number, 0, 1000, "", seAccelCornerCoef)
ZV_SETTING(FLOAT, AccelTimeStep, 20.0f, Number, 1, 300, " ms", seAccelTimeStep)
ZV_SETTING(BOOL, DisableOrvexAccel, true, Check, -Inf, Inf, "", chDisableOrvexAccel)
ZV_SETTING(BOOL, EarlyExtrusionEnable, false, Unshown, -Inf, Inf, "", chEarlyExtrusionEnable)
ZV_SETTING(FLOAT, EarlyExtrusionDelay, 80.0f, Unshown, 0, 1000, "", seEarlyExtrusionDelay) // ms; 1 s: beyond any lag
// Outline engine
ZV_SETTING(BOOL, OffsetterV4, true, Unshown, -Inf, Inf, "", )
ZV_SETTING(FLOAT, MinHairWidth, 0.125f, Unshown, 0, 10, "", ) // mm; a line wider than 10 mm is no hair

#ifdef ZV_SETTING_ONLY_X
#undef ZV_SETTING
#undef ZV_SETTING_ONLY_X
#endif
